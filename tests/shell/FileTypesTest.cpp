/*
 * Tests of the shell's file-type table and the dialog filtering built on it.
 * QDXFileTypes::Initialize fills a list of nine types, which All returns in a fixed order, each
 * with a name, a ";"-joined extension list and two four-character codes. Find looks a type up by
 * name. Accepts decides whether a dialog filtered by a semicolon-separated list of type names
 * offers a given file. DialogFilter turns the same kind of list into Qt name-filter text that ends
 * with an all-files entry.
 */
#include <gtest/gtest.h>

#include "shell/QDXFileTypes.h"
#include "support/TestSupport.h"

namespace {

// Six type names separated by "; ", with a space after each semicolon; the filtering code must
// match them with that spacing.
const QString kPictures = QStringLiteral("image/any; image/tiff; image/jpeg; image/pict; image/png; image/gif");

} // namespace

TEST(FileTypes, TheNineTypesInTheirOrderWithTheirCodes) {
    struct Row {
        const char* name;
        const char* extensions;
        const char* type;
        const char* creator;
    };
    // Row i here is compared with entry i of All, so the order of these rows is itself part of
    // what is checked.
    const Row expected[] = {
        {"Questionnaire", ".qdx", "Qdr1", "QdX3"},
        {"video/quicktime", ".moov;.mov;.qt;.wav;.aif;.aiff;.mp3;.aac;.mp4;.m4v;.m4a;.avi;.mkv;.webm;.ogv;.ogg;.oga;.opus;.flac",
         "MooV", "TVOD"},
        {"image/pict", ".pict;.pic;.pct", "????", "????"},
        {"image/jpeg", ".jfif;.jpe;.jpeg;.jpg", "JPEG", "prvw"},
        {"image/tiff", ".jfx;.tif;.tiff", "TIFF", "prvw"},
        {"image/gif", ".gif", "GIFf", "prvw"},
        {"image/png", ".png", "PNGf", "prvw"},
        {"image/any", ".jpg;.jpeg;.png;.bmp;.pct;.pict;.gif;.tiff;.tif;.webp", "????", "????"},
        {"text/plain", ".asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;.m3;.mak;.text;.txt;.tsv;.csv",
         "TEXT", "????"},
    };
    QDXFileTypes::Initialize();
    const QList<FileType>& all = QDXFileTypes::All();
    ASSERT_EQ(all.size(), 9);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(all[i].Name, expected[i].name);
        EXPECT_EQ(all[i].Extensions, expected[i].extensions);
        EXPECT_EQ(all[i].MacType, expected[i].type);
        EXPECT_EQ(all[i].MacCreator, expected[i].creator);
        EXPECT_EQ(all[i].MacType.size(), 4);
        EXPECT_EQ(all[i].MacCreator.size(), 4);
        // Find hands back a pointer into the list All returns, so the test compares addresses, not
        // just names.
        EXPECT_EQ(QDXFileTypes::Find(all[i].Name), &all[i]);
    }
    EXPECT_EQ(QDXFileTypes::TextPlain().Name, "text/plain");
    // ".webp" is one of image/any's extensions, but "image/webp" is no type name, so a lookup by
    // name finds nothing.
    EXPECT_EQ(QDXFileTypes::Find(QStringLiteral("image/webp")), nullptr);

    // Making them again replaces them; there are still nine.
    QDXFileTypes::Initialize();
    // A second Initialize rebuilds the table instead of appending to it, so the count stays at
    // nine.
    EXPECT_EQ(QDXFileTypes::All().size(), 9);
}

TEST(FileTypes, WhatADialogFilteredByTypeNamesOffers) {
    struct Case {
        QString filter;
        QString file;
        bool offered;
    };
    // Extensions match without regard to case ("bell.AIFF", "photo.JPG"). A match needs the dot
    // and the whole extension: "mov" and "scan.bmpx" fail. A file is offered when any listed type
    // accepts it, and a type name that is not in the table offers nothing.
    const Case cases[] = {
        // Sounds are chosen through the movie filter, and so is whatever the
        // media engine plays.
        {"video/quicktime", "clip.mov", true},
        {"video/quicktime", "song.mp3", true},
        {"video/quicktime", "bell.AIFF", true},
        {"video/quicktime", "clip.mp4", true},
        {"video/quicktime", "ball.avi", true},
        {"video/quicktime", "talk.webm", true},
        {"video/quicktime", "film.MKV", true},
        {"video/quicktime", "rain.ogg", true},
        {"video/quicktime", "bird.flac", true},
        {"video/quicktime", "voice.m4a", true},
        {"video/quicktime", "clip.wmv", false},
        {"video/quicktime", "mov", false},
        // The picture list offers ".bmp" through "image/any", and what the
        // picture reader reads.
        {kPictures, "scan.bmp", true},
        {kPictures, "photo.JPG", true},
        {kPictures, "photo.jfif", true},
        {kPictures, "old.pic", true},
        {kPictures, "logo.webp", true},
        {kPictures, "logo.svg", false},
        {kPictures, "scan.bmpx", false},
        {kPictures, "form.qdx", false},
        {"image/jpeg", "scan.bmp", false},
        {"text/plain", "data.txt", true},
        {"text/plain", "Main.java", true},
        {"text/plain", "words.tsv", true},
        {"text/plain", "words.CSV", true},
        {"text/plain", "words.xlsx", false},
        {"Questionnaire", "form.qdx", true},
        {"no/such-type", "form.qdx", false},
    };
    // The message names both the filter and the file, so a failing case can be told apart from the
    // others.
    for (const Case& c : cases)
        EXPECT_EQ(QDXFileTypes::Accepts(c.filter, c.file), c.offered)
            << c.filter.toStdString() << " / " << c.file.toStdString();
}

TEST(FileTypes, DialogFilterHasOneNameFilterPerKnownTypeAndAllFiles) {
    // Each known name becomes "name (*.ext …)" with its extensions separated by spaces. The
    // entries are joined with ";;", and "All files (*)" always comes last.
    EXPECT_EQ(QDXFileTypes::DialogFilter(QStringLiteral("video/quicktime")),
              "video/quicktime (*.moov *.mov *.qt *.wav *.aif *.aiff *.mp3 *.aac *.mp4 *.m4v *.m4a *.avi *.mkv *.webm "
              "*.ogv *.ogg *.oga *.opus *.flac);;All files (*)");
    // Spacing around semicolons does not matter, and an unknown name is skipped without leaving an
    // empty entry.
    EXPECT_EQ(QDXFileTypes::DialogFilter(QStringLiteral("image/gif; no/such-type;image/png")),
              "image/gif (*.gif);;image/png (*.png);;All files (*)");
    // Six known picture types give six entries plus the all-files one, which makes six ";;"
    // separators.
    EXPECT_EQ(QDXFileTypes::DialogFilter(kPictures).count(QStringLiteral(";;")), 6);
    // An empty list still leaves the all-files entry.
    EXPECT_EQ(QDXFileTypes::DialogFilter(QString()), "All files (*)");
}
