#pragma once

// A test fixture for documents on disk: a fresh folder of its own for every test,
// which also serves as the system's temporary folder (where new documents live)
// and holds the Trash, so that nothing a test does reaches the real ones.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include "document/DocumentHooks.h"
#include "document/qDoc.h"
#include "document/qItem.h"
#include "document/qSection.h"
#include "framework/ChooserSeam.h"
#include "framework/FolderItem.h"
#include "framework/MessageSeam.h"
#include "framework/TestSeams.h"
#include "support/ShownReport.h"
#include "support/TestSupport.h"

namespace documenttest {

class DocumentFolderTest : public testsupport::SeamTest {
protected:
    void SetUp() override {
        SeamTest::SetUp();
        ASSERT_TRUE(root_.isValid());
        Remember("TMPDIR");
        Remember("XDG_DATA_HOME");
        QDir(root_.path()).mkpath(QStringLiteral("tmp"));
        QDir(root_.path()).mkpath(QStringLiteral("share"));
        qputenv("TMPDIR", QFile::encodeName(root_.filePath(QStringLiteral("tmp"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(root_.filePath(QStringLiteral("share"))));
        ASSERT_EQ(framework::FolderItem::TemporaryFolder(), Temp());
    }

    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value.isNull()) qunsetenv(name);
            else qputenv(name, value);
        }
        DocumentHooks::Reset();
        framework::FolderItem::SetForceCrossDeviceMoveForTesting(false);
        SeamTest::TearDown();
    }

    framework::FolderItem Root() const { return framework::FolderItem(root_.path()); }
    framework::FolderItem Temp() const { return Root().Child(QStringLiteral("tmp")); }
    framework::FolderItem Trash() const {
        return framework::FolderItem(root_.filePath(QStringLiteral("share/Trash/files")));
    }

    // Empties the temporary folder.
    void ClearTemp() const {
        QDir(Temp().Path()).removeRecursively();
        QDir(Root().Path()).mkdir(QStringLiteral("tmp"));
    }

    static void WriteBytes(const framework::FolderItem& file, const QByteArray& bytes) {
        QDir().mkpath(file.Parent().Path());
        QFile f(file.Path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.Path().toStdString();
        f.write(bytes);
    }

    static QByteArray ReadBytes(const framework::FolderItem& file) {
        QFile f(file.Path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

    static QByteArray Fixture(const QString& name) {
        QFile f(testsupport::FixturePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing fixture>");
    }

    static QStringList Names(const framework::FolderItem& folder) {
        QStringList names;
        for (const framework::FolderItem& item : folder.Children()) names.append(item.Name());
        return names;
    }

    // A document folder below the root holding form.qdx with these bytes.
    framework::FolderItem MakeDocumentFolder(const QString& name, const QByteArray& form) const {
        const framework::FolderItem folder = Root().Child(name);
        WriteBytes(folder.Child(QStringLiteral("form.qdx")), form);
        return folder;
    }

    // The messages shown so far as "heading | message", and forgets them.
    static QStringList TakeMessages() {
        QStringList out;
        for (const framework::MessageRequest& r : framework::TestMessages().Requests())
            out.append(r.heading + QStringLiteral(" | ") + r.message);
        framework::TestMessages().ClearRecorded();
        return out;
    }

    // Sections and items as text: titles, and the items' column names after ":"
    // ("-" for an item that records nothing), sections separated by spaces.
    static QString Layout(const qDoc& doc) {
        QStringList sections;
        for (const qSectionPtr& section : doc.Sections) {
            QStringList items;
            for (const qItemPtr& item : section->Items)
                items.append(item->RecordResponse ? item->ColumnName : QStringLiteral("-"));
            sections.append(section->Title + (items.isEmpty() ? QString() : QStringLiteral(":") + items.join(QLatin1Char(','))));
        }
        return sections.join(QLatin1Char(' '));
    }

private:
    void Remember(const char* name) {
        saved_.append({name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray()});
    }

    QTemporaryDir root_;
    QList<std::pair<const char*, QByteArray>> saved_;
};

// The example questionnaire as it lies in the source tree; tests work on a copy.
inline const QString kExample = QDir::cleanPath(testsupport::FixturePath(QStringLiteral("../../../examples/Reading Habits")));

// Copies the files below from into to, making the folders on the way.
inline void CopyTree(const QString& from, const QString& to) {
    if (QFileInfo(from).isFile()) {
        QDir().mkpath(QFileInfo(to).path());
        ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString();
        return;
    }
    ASSERT_TRUE(QFileInfo(from).isDir()) << from.toStdString();
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        CopyTree(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name);
}

// A copy of the example questionnaire in root's folder name: the questionnaire and
// its media only, never data of earlier runs.
inline framework::FolderItem CopyExample(const framework::FolderItem& root, const QString& name) {
    const framework::FolderItem copy = root.Child(name);
    for (const QString& entry : {QStringLiteral("form.qdx"), QStringLiteral("Images"), QStringLiteral("Videos")})
        CopyTree(kExample + QLatin1Char('/') + entry, copy.Path() + QLatin1Char('/') + entry);
    return copy;
}

// A section whose current iteration row a test can set, as an iteration would.
class RowSection : public qSection {
public:
    using qSection::qSection;
    void SetRow(framework::DictionaryPtr row) { pIterationRow = std::move(row); }
};

// A new document holding one such section, closed after each test.
class OneSectionTest : public DocumentFolderTest {
protected:
    void SetUp() override {
        DocumentFolderTest::SetUp();
        doc_ = std::make_unique<qDoc>(testsupport::ShownReport());
        section_ = std::make_shared<RowSection>(doc_.get());
        doc_->Sections.append(section_);
    }
    void TearDown() override {
        doc_->Close();
        DocumentFolderTest::TearDown();
    }

    std::unique_ptr<qDoc> doc_;
    std::shared_ptr<RowSection> section_;
};

} // namespace documenttest
