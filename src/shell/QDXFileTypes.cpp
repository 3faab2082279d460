#include "shell/QDXFileTypes.h"

#include <QStringList>

namespace QDXFileTypes {

namespace {

QList<FileType>& Registered() {
    static QList<FileType> types;
    return types;
}

} // namespace

void Initialize() {
    // Name, extensions, Mac type, Mac creator; the order is the order of creation.
    // Files are told apart by their extensions alone. Besides the QuickTime and
    // sound files, the movie type covers what the media engine (GStreamer with
    // its base, good and libav plug-ins) plays; "image/any" also covers WebP,
    // which the picture reader reads; plain text covers the tab-separated files
    // that spreadsheets write, whatever their extension, for the iteration data.
    Registered() = {
        {QStringLiteral("Questionnaire"), QStringLiteral(".qdx"), QStringLiteral("Qdr1"), QStringLiteral("QdX3")},
        {QStringLiteral("video/quicktime"), QStringLiteral(".moov;.mov;.qt;.wav;.aif;.aiff;.mp3;.aac;.mp4;.m4v;.m4a;.avi;.mkv;.webm;.ogv;.ogg;.oga;"
                        ".opus;.flac"),
         QStringLiteral("MooV"), QStringLiteral("TVOD")},
        {QStringLiteral("image/pict"), QStringLiteral(".pict;.pic;.pct"), QStringLiteral("????"), QStringLiteral("????")},
        {QStringLiteral("image/jpeg"), QStringLiteral(".jfif;.jpe;.jpeg;.jpg"), QStringLiteral("JPEG"), QStringLiteral("prvw")},
        {QStringLiteral("image/tiff"), QStringLiteral(".jfx;.tif;.tiff"), QStringLiteral("TIFF"), QStringLiteral("prvw")},
        {QStringLiteral("image/gif"), QStringLiteral(".gif"), QStringLiteral("GIFf"), QStringLiteral("prvw")},
        {QStringLiteral("image/png"), QStringLiteral(".png"), QStringLiteral("PNGf"), QStringLiteral("prvw")},
        {QStringLiteral("image/any"), QStringLiteral(".jpg;.jpeg;.png;.bmp;.pct;.pict;.gif;.tiff;.tif;.webp"),
         QStringLiteral("????"), QStringLiteral("????")},
        {QStringLiteral("text/plain"),
         QStringLiteral(".asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;.m3;.mak;.text;.txt;.tsv;.csv"),
         QStringLiteral("TEXT"), QStringLiteral("????")},
    };
    for (const FileType& type : Registered()) framework::FileTypes::Register(type);
}

const QList<FileType>& All() {
    if (Registered().isEmpty()) Initialize();
    return Registered();
}

const FileType& TextPlain() { return *Find(QStringLiteral("text/plain")); }

const FileType* Find(const QString& name) {
    for (const FileType& type : All())
        if (type.Name == name) return &type;
    return nullptr;
}

QString DialogFilter(const QString& typeNames) {
    All();
    return framework::FileTypes::DialogFilter(typeNames);
}

bool Accepts(const QString& typeNames, const QString& fileName) {
    All();
    return framework::FileTypes::Accepts(typeNames, fileName);
}

} // namespace QDXFileTypes
