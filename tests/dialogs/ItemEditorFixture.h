#pragma once

// What the item editor tests share: table text, the enabling timers' tick on the
// virtual clock, a scripted editor's controls, an editor filled in as an author
// would, pictures and clips for the author to choose, and the program with a
// document of one section in a folder "Survey", whose stored items are edited
// under script.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "DialogScripting.h"
#include "ProgramFixture.h"
#include "document/ItemKinds.h"
#include "document/qItem.h"
#include "framework/Control.h"
#include "framework/MediaSeam.h"
#include "framework/TestSeams.h"
#include "framework/Window.h"
#include "runtime/RuntimeHooks.h"
#include "support/ShownDocument.h"
#include "support/WindowDriver.h"

namespace itemeditortest {

// Table text: cells are separated by chr(4), rows by chr(5).
inline const QString kCell = QString(QChar(4));
inline const QString kRow = QString(QChar(5));

inline QString Table(const QList<QStringList>& rows) {
    QStringList out;
    for (const QStringList& row : rows) out.append(row.join(kCell));
    return out.join(kRow);
}

// A PNG picture of that size, filled with colour, written to file.
inline framework::FolderItem WritePicture(const framework::FolderItem& file, int width, int height, Qt::GlobalColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    EXPECT_TRUE(image.save(file.Path(), "PNG"));
    return file;
}

// One period of the editors' enabling timers.
inline void Tick() { framework::TestClock().AdvanceMilliseconds(100); }

template <class T>
T* Get(testsupport::WindowDriver& d, const char* name) {
    return d.Window().Get<T>(QString::fromLatin1(name));
}
inline bool Enabled(testsupport::WindowDriver& d, const char* name) {
    return Get<framework::Control>(d, name)->Enabled();
}

// The multiple-choice editor filled in and saved: column "format", question
// "How do you read?", options Paper (value 1) and Screen (value "screen").
inline void FillReadingFormatQuestion(testsupport::WindowDriver& d) {
    d.Type("edtColumnName", QStringLiteral("format"));
    d.Type("edtQuestion", QStringLiteral("How do you read?"));
    d.Push("btnAdd");
    d.Push("btnAdd");
    d.EditCell("lstOptions", 0, 0, QStringLiteral("Paper"));
    d.EditCell("lstOptions", 1, 0, QStringLiteral("Screen"));
    d.EditCell("lstOptions", 1, 1, QStringLiteral("screen"));
    Tick();
    d.Push("btnOK");
}

// A fixture whose author chooses pictures and clips from a folder "chosen" below
// the test's root folder.
template <class Base>
class WithChosenMedia : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        QDir(this->Root().Path()).mkpath(QStringLiteral("chosen"));
    }

    framework::FolderItem Chosen(const QString& name) const {
        return this->Root().Child(QStringLiteral("chosen")).Child(name);
    }
    // A picture file to choose, of that size.
    framework::FolderItem PictureFile(const QString& name, int width = 60, int height = 40,
                                      Qt::GlobalColor colour = Qt::blue) const {
        return WritePicture(Chosen(name), width, height, colour);
    }
    // A clip to choose, described to the scripted media engine (nothing: it cannot be opened).
    framework::FolderItem ClipFile(const QString& name, std::optional<framework::MovieInfo> info, bool later = false) const {
        const framework::FolderItem file = Chosen(name);
        Base::WriteBytes(file, "clip");
        if (later)
            framework::TestMedia().DescribeMovieLater(file, info);
        else
            framework::TestMedia().DescribeMovie(file, info);
        return file;
    }
};

// The program with a document of one section in a folder "Survey" of its own,
// unchanged, and no message recorded yet; the runs' session file.
class ItemEditorTest : public dialogtest::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        QDir(Root().Path()).mkpath(QStringLiteral("Survey"));
        UseDocument(std::make_unique<qDoc>(Root().Child(QStringLiteral("Survey")), testsupport::ShownReport()));
        doc->Dirty = false;
        framework::TestMessages().ClearRecorded();
    }
    void TearDown() override {
        RuntimeHooks::Reset();
        ProgramTest::TearDown();
    }

    // A new item of kind made in its editor run by script, added at the end of the
    // section; nullptr when not saved.
    std::shared_ptr<qItem> Create(const QString& kind, std::function<void(testsupport::WindowDriver&)> script) {
        testsupport::ScriptWindow(ItemKinds::EditorClass(kind), std::move(script));
        auto item = std::make_shared<qItem>(section.get());
        if (!item->Create(kind)) return nullptr;
        section->InsertItem(section->Items.size(), item);
        return item;
    }

    // An item of kind with these settings, at the end of the section.
    std::shared_ptr<qItem> Stored(const QString& kind, const QList<std::pair<QString, QString>>& settings) {
        auto item = std::make_shared<qItem>(section.get());
        const framework::DictionaryPtr d = framework::NewDictionary();
        d->SetValue(QStringLiteral("ItemType"), kind);
        for (const auto& [key, value] : settings) d->SetValue(key, value);
        item->FromDictionary(d);
        section->InsertItem(section->Items.size(), item);
        return item;
    }
    // Opens the item's editor and runs script in it; the result of the edit.
    static bool Edit(qItem& item, std::function<void(testsupport::WindowDriver&)> script) {
        testsupport::ScriptWindow(ItemKinds::EditorClass(item.ItemType), std::move(script));
        return item.Edit();
    }

    // The session file of the test runs, or "<none>".
    QByteArray TestData() const {
        const framework::FolderItem folder = doc->location.Child(QStringLiteral("Test Data"));
        const QStringList files = Names(folder);
        return files.size() == 1 ? ReadBytes(folder.Child(files[0])) : QByteArray("<none>");
    }
};

} // namespace itemeditortest
