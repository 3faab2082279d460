// The questionnaire file "form.qdx": its record layout, reading it (UTF-8 and the
// MacRoman of old files), and what a damaged file loads and tells the author.

#include <gtest/gtest.h>

#include <new>

#include "support/TestSupport.h"

#include "DocumentFolderFixture.h"
#include "document/DictionaryUtils.h"
#include "framework/Dictionary.h"
#include "framework/RuntimeException.h"
#include "framework/FolderItem.h"
#include "framework/TextFile.h"
#include "support/ShownDocument.h"
#include "support/ShownReport.h"

namespace shown = testsupport::shown;
using testsupport::ShownReport;

namespace {

using documenttest::DocumentFolderTest;
using framework::FolderItem;

using testsupport::Dict;
using testsupport::Q;

class QuestionnaireFile : public DocumentFolderTest {
protected:
    // Replaces the document's content with settings and sections built in code.
    static void Fill(qDoc& doc, const framework::DictionaryPtr& settings,
                     const QList<std::pair<framework::DictionaryPtr, QList<framework::DictionaryPtr>>>& sections) {
        doc.Sections.clear();
        doc.FromDictionary(settings);
        for (const auto& [sectionSettings, items] : sections) {
            auto section = std::make_shared<qSection>(&doc, qSection::ForLoading{});
            section->FromDictionary(sectionSettings);
            for (const framework::DictionaryPtr& itemSettings : items) {
                auto item = std::make_shared<qItem>(section.get(), itemSettings, qItem::ForLoading{});
                item->FromDictionary(nullptr);
                section->Items.append(item);
            }
            doc.Sections.append(section);
        }
    }

    // A document opened from a folder whose form.qdx holds these bytes.
    std::unique_ptr<qDoc> Open(const QByteArray& form, const QString& name = QStringLiteral("Doc")) {
        return std::make_unique<qDoc>(MakeDocumentFolder(name, form), ShownReport());
    }
};

TEST_F(QuestionnaireFile, RecordLayoutIsByteExact) {
    qDoc doc{ShownReport()};
    Fill(doc, Dict({{"A", "1"}}),
         {{Dict({{"SectionName", "Intro"}, {"IncludeOrSkip", "Include"}}),
           {Dict({{"ItemType", "Text"}, {"Text", "Hi"}, {"RecordResponse", "FALSE"}}),
            Dict({{"ItemType", "Text-Response Question"}, {"QuestionText", "Age?"}, {"RecordResponse", "TRUE"},
                  {"ColumnName", "age"}})}},
          {Dict({{"SectionName", "End"}}), {}}});
    const QString expected = Q("FORM=encoding\autf8\n"
                               "A\a1\n\nUndoCurrent\a-1\n\r"
                               "SECTION=SectionName\aIntro\n\nIncludeOrSkip\aInclude\n\r"
                               "ITEM=ItemType\aText\n\nText\aHi\n\nRecordResponse\aFALSE\n\r"
                               "ITEM=ItemType\aText-Response Question\n\nQuestionText\aAge?\n\n"
                               "RecordResponse\aTRUE\n\nColumnName\aage\n\r"
                               "SECTION=SectionName\aEnd\n\r");
    EXPECT_EQ(doc.AsString(), expected);
    EXPECT_EQ(doc.AsString().left(19), Q("FORM=encoding\autf8\n"));
    doc.Close();
}

TEST_F(QuestionnaireFile, ReadsTheFiveRecordFixtureAndWritesItBackStably) {
    auto doc = Open(Fixture(QStringLiteral("five_records.qdx")));
    EXPECT_EQ(TakeMessages(), QStringList());
    EXPECT_EQ(Layout(*doc), Q("Intro \\qone\\q:-,age End"));
    EXPECT_FALSE(doc->Dirty);
    EXPECT_FALSE(doc->IsTempFolder());
    EXPECT_FALSE(doc->FileDamaged());
    EXPECT_EQ(doc->GetUndoCurrent(), 2);
    EXPECT_EQ(doc->GetSetting(QStringLiteral("Title")), Q("Café — study"));

    // The stored text itself is the title; an item that records nothing has no column.
    const qSectionPtr intro = doc->Sections[0];
    EXPECT_EQ(intro->Title, Q("Intro \\qone\\q"));
    EXPECT_TRUE(intro->IsDisclosed());
    EXPECT_EQ(intro->Items[0]->ItemType, Q("Text"));
    EXPECT_FALSE(intro->Items[0]->RecordResponse);
    EXPECT_EQ(intro->Items[0]->ColumnName, QString());
    EXPECT_EQ(intro->Items[0]->GetSetting(QStringLiteral("Text")), Q("Hello\tthere"));
    EXPECT_TRUE(intro->Items[1]->RecordResponse);
    EXPECT_EQ(intro->Items[1]->ColumnName, Q("age"));
    for (const qItemPtr& item : intro->Items) EXPECT_EQ(item->MySection, intro.get());
    EXPECT_EQ(doc->Sections[1]->MyDoc, doc.get());

    // The object of the last record holds the focus, and it alone.
    EXPECT_TRUE(doc->Sections[1]->Focus);
    EXPECT_FALSE(intro->Focus);
    EXPECT_FALSE(intro->Items[1]->Focus);

    // Read back, the FORM body keeps "encoding" and the empty key among the settings;
    // the text written from it reads back the same, byte for byte.
    const QString written = doc->AsString();
    EXPECT_TRUE(written.startsWith(Q("FORM=encoding\autf8\nencoding\autf8\n\nTitle\aCafé — study\n\n"
                                     "\a\n\nUndoCurrent\a2\n\rSECTION=SectionName\aIntro \\qone\\q\n")))
        << written.toStdString();
    EXPECT_EQ(written.count(QLatin1Char('\r')), 5);
    qDoc copy(MakeDocumentFolder(QStringLiteral("Copy"), written.toUtf8()), ShownReport());
    EXPECT_EQ(Layout(copy), Layout(*doc));
    EXPECT_EQ(copy.GetSetting(QStringLiteral("Title")), Q("Café — study"));
    const QString second = copy.AsString();
    qDoc third(MakeDocumentFolder(QStringLiteral("Third"), second.toUtf8()), ShownReport());
    EXPECT_EQ(third.AsString(), second);
    EXPECT_TRUE(TakeMessages().isEmpty());
}

TEST_F(QuestionnaireFile, AFileWithoutTheHeaderIsReadAsMacRoman) {
    auto doc = Open(Fixture(QStringLiteral("macroman.qdx")));
    EXPECT_TRUE(TakeMessages().isEmpty());
    EXPECT_EQ(doc->GetSetting(QStringLiteral("Title")), Q("Café"));
    EXPECT_EQ(Layout(*doc), Q("• Part – one:-"));
    EXPECT_EQ(doc->Sections[0]->Items[0]->GetSetting(QStringLiteral("Text")), Q("naève"));
    EXPECT_EQ(doc->GetUndoCurrent(), -1);
    // Saved, it becomes UTF-8 with the header.
    ASSERT_TRUE(shown::Save(*doc));
    const QByteArray saved = ReadBytes(doc->location.Child(QStringLiteral("form.qdx")));
    EXPECT_TRUE(saved.startsWith("FORM=encoding\autf8\n"));
    EXPECT_TRUE(saved.contains("Caf\xc3\xa9"));
}

TEST_F(QuestionnaireFile, ToleratedVariationsLoadWithoutComplaint) {
    const QByteArray form = "FORM=encoding\autf8\nUndoCurrent\a7\n\r";
    const struct {
        const char* name;
        QByteArray bytes;
        const char* layout;
        int undoCurrent;
    } cases[] = {
        {"no final CR", form + "SECTION=SectionName\aS\n", "S", 7},
        {"empty records", form + "\r\rSECTION=SectionName\aS\n\r\r", "S", 7},
        {"lower-case keys", "form=encoding\autf8\n\rsection=SectionName\aS\n\r", "S", -1},
        {"no UndoCurrent", "FORM=encoding\autf8\n\rSECTION=SectionName\aS\n\r", "S", -1},
        {"absurd UndoCurrent", "FORM=encoding\autf8\nUndoCurrent\a99999999999\n\r", "", qDoc::kMaxUndoNumber},
        {"negative UndoCurrent", "FORM=encoding\autf8\nUndoCurrent\a-40\n\r", "", -1},
        {"item without column that records nothing",
         form + "SECTION=SectionName\aS\n\rITEM=ItemType\aText\n\nText\aHi\n\nRecordResponse\aFALSE\n\r", "S:-", 7},
    };
    for (const auto& c : cases) {
        auto doc = Open(c.bytes, Q(c.name));
        EXPECT_EQ(TakeMessages(), QStringList()) << c.name;
        EXPECT_EQ(Layout(*doc), Q(c.layout)) << c.name;
        EXPECT_EQ(doc->GetUndoCurrent(), c.undoCurrent) << c.name;
        EXPECT_FALSE(doc->Dirty) << c.name;
        EXPECT_FALSE(doc->FileDamaged()) << c.name;
    }
}

// A file whose text ends without the final CR still holds its last record:
// it loads whole, is not taken for damage, and is saved again with that CR,
// whether the record was read in place (and is written by copying its text) or
// record by record (a file with bytes spoilt elsewhere).
TEST_F(QuestionnaireFile, AFileWithoutItsFinalCRLoadsEveryRecordAndResavesWithIt) {
    QByteArray written;
    {
        auto source = Open(Fixture(QStringLiteral("five_records.qdx")), QStringLiteral("Source"));
        source->Sections[1]->Items.append(std::make_shared<qItem>(source->Sections[1].get()));
        source->Sections[1]->Items.last()->FromDictionary(
            Dict({{"ItemType", "Text"}, {"Text", "last"}, {"RecordResponse", "FALSE"}}));
        // Read once more, the text is the one the program keeps writing for it.
        written = Open(source->AsUtf8(), QStringLiteral("Once"))->AsUtf8();
    }
    ASSERT_TRUE(written.endsWith("RecordResponse\aFALSE\n\r"));
    const QByteArray withoutCr = written.chopped(1);
    const QByteArray spoilt = "FORM=encoding\autf8\n\rNOTE=\xff\r" + written.mid(written.indexOf("\rSECTION=") + 1).chopped(1);
    const struct {
        const char* name;
        QByteArray bytes;
        bool damaged;
        QByteArray resaved;
    } cases[] = {
        {"program's text without its last CR", withoutCr, false, written},
        {"last record without LF either", withoutCr.chopped(1), false, written},
        {"read record by record", spoilt, true, QByteArray()},
    };
    for (const auto& c : cases) {
        auto doc = Open(c.bytes, Q(c.name));
        EXPECT_EQ(Layout(*doc), Q("Intro \\qone\\q:-,age End:-")) << c.name;
        const qItemPtr last = doc->Sections[1]->Items.value(0);
        ASSERT_TRUE(last) << c.name;
        EXPECT_EQ(last->GetSetting(QStringLiteral("Text")), Q("last")) << c.name;
        EXPECT_TRUE(last->Focus) << c.name;
        EXPECT_EQ(doc->FileDamaged(), c.damaged) << c.name;
        EXPECT_EQ(doc->Dirty, c.damaged) << c.name;
        const QStringList messages = TakeMessages();
        EXPECT_EQ(messages.size(), c.damaged ? 1 : 0) << c.name;
        if (c.damaged) {
            // Only the record that is really damaged is named.
            EXPECT_TRUE(messages.value(0).endsWith(Q("record 2 (NOTE): not valid UTF-8 text"))) << c.name;
            EXPECT_TRUE(doc->AsUtf8().endsWith("RecordResponse\aFALSE\n\r")) << c.name;
            continue;
        }
        doc->Dirty = true;
        ASSERT_TRUE(shown::Save(*doc)) << c.name;
        EXPECT_EQ(ReadBytes(doc->location.Child(QStringLiteral("form.qdx"))), c.resaved) << c.name;
        EXPECT_TRUE(TakeMessages().isEmpty()) << c.name;
    }
}

TEST_F(QuestionnaireFile, ADamagedFileLoadsWhatItCanAndNamesWhatItLeftOut) {
    const QByteArray form = "FORM=encoding\autf8\nA\a1\n\r";
    const QByteArray section = "SECTION=SectionName\aS\n\r";
    const QByteArray item = "ITEM=ItemType\aText\n\nText\aq\n\nRecordResponse\aTRUE\n\nColumnName\aq\n\r";
    const struct {
        const char* name;
        QByteArray bytes;
        const char* layout;
        QStringList lines;
    } cases[] = {
        {"item before any section", form + item + section + item, "S:q",
         {"record 2 (ITEM): an item before any section"}},
        {"section without its name, and its items", form + section + item + "SECTION=IncludeOrSkip\aSkip\n\r" + item + item,
         "S:q", {"record 4 (SECTION): a section without “SectionName”",
                 "record 5 (ITEM): an item of a section that was left out",
                 "record 6 (ITEM): an item of a section that was left out"}},
        {"items without their keys",
         form + section + "ITEM=RecordResponse\aFALSE\n\r" + "ITEM=ItemType\aText\n\r"
             + "ITEM=ItemType\aText\n\nRecordResponse\aTRUE\n\r" + item,
         "S:q", {"record 3 (ITEM): an item without “ItemType”", "record 4 (ITEM): an item without “RecordResponse”",
                 "record 5 (ITEM): an item without “ColumnName”"}},
        {"invalid bytes in one record", form + "SECTION=SectionName\aS\xff\xfe\n\r" + item + section + item, "S:q",
         {"record 2 (SECTION): not valid UTF-8 text", "record 3 (ITEM): an item of a section that was left out"}},
        // Spoilt bytes elsewhere change nothing in how a record is read: a byte order
        // mark before its kind makes it a kind of its own, as in a sound file.
        {"byte order mark before a kind, bytes spoilt elsewhere",
         form + section + "\xef\xbb\xbf" + item + "ITEM=Text\a\xff\n\r" + item, "S:q",
         {QStringLiteral("record 3 (\uFEFFITEM): not a kind of record this program writes"),
          "record 4 (ITEM): not valid UTF-8 text"}},
        {"cut short before a needed key", form + section + item + "ITEM=ItemType\aTe", "S:q",
         {"record 4 (ITEM): an item without “RecordResponse”"}},
        {"cut inside a character", form + section + "ITEM=ItemType\aCaf\xc3", "S",
         {"record 3 (ITEM): not valid UTF-8 text"}},
        {"unreadable records", form + "garbage\r" + section + "NOTE=hello\n\r" + item, "S:q",
         {"record 2: not a record", "record 4 (NOTE): not a kind of record this program writes"}},
        {"no settings record", section + item, "S:q", {"no FORM record: the questionnaire settings are missing"}},
        {"empty file", QByteArray(), "", {"no FORM record: the questionnaire settings are missing"}},
    };
    for (const auto& c : cases) {
        auto doc = Open(c.bytes, Q(c.name));
        EXPECT_EQ(Layout(*doc), Q(c.layout)) << c.name;
        EXPECT_EQ(TakeMessages(), QStringList({QStringLiteral("Damaged questionnaire file. | These parts of “form.qdx” "
                                                              "could not be read and were left out:\n")
                                               + c.lines.join(QLatin1Char('\n'))}))
            << c.name;
        EXPECT_TRUE(doc->Dirty) << c.name;
        EXPECT_TRUE(doc->FileDamaged()) << c.name;
    }
}

TEST_F(QuestionnaireFile, SavingADamagedDocumentAsksBeforeReplacingTheFile) {
    const QByteArray damaged = "FORM=encoding\autf8\n\rITEM=ItemType\aText\n\r\xff\rSECTION=SectionName\aS\n\r";
    auto doc = Open(damaged);
    TakeMessages();
    const FolderItem form = doc->location.Child(QStringLiteral("form.qdx"));

    framework::TestMessages().QueueAnswer(QStringLiteral("No"));
    EXPECT_FALSE(shown::Save(*doc));
    EXPECT_EQ(ReadBytes(form), damaged);
    EXPECT_TRUE(doc->Dirty);
    const QStringList asked = TakeMessages();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith(QStringLiteral("Replace | Replace the damaged questionnaire file? “form.qdx” in “")))
        << asked[0].toStdString();

    framework::TestMessages().QueueAnswer(QStringLiteral("Yes"));
    EXPECT_TRUE(shown::Save(*doc));
    EXPECT_EQ(TakeMessages().size(), 1);
    EXPECT_FALSE(doc->Dirty);
    EXPECT_FALSE(doc->FileDamaged());
    EXPECT_EQ(ReadBytes(form), doc->AsString().toUtf8());

    // Once replaced, the file is sound: later saves ask nothing.
    doc->Dirty = true;
    EXPECT_TRUE(shown::Save(*doc));
    EXPECT_TRUE(TakeMessages().isEmpty());
}

TEST_F(QuestionnaireFile, AnUnreadableFileIsReportedAndNeverReplacedUnasked) {
    // form.qdx is there but cannot be read as a file.
    const FolderItem folder = Root().Child(QStringLiteral("Study"));
    QDir().mkpath(folder.Child(QStringLiteral("form.qdx")).Path());
    qDoc doc(folder, ShownReport());
    const QStringList messages = TakeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(Q("Load failed. | Could not read “") + folder.Child(QStringLiteral("form.qdx")).Path()))
        << messages[0].toStdString();
    EXPECT_TRUE(doc.Sections.isEmpty());
    EXPECT_TRUE(doc.FileDamaged());
    framework::TestMessages().QueueAnswer(QStringLiteral("No"));
    EXPECT_FALSE(shown::Save(doc));
    EXPECT_EQ(TakeMessages().size(), 1);
    EXPECT_TRUE(folder.Child(QStringLiteral("form.qdx")).IsDirectory());

    // Undo of a snapshot that cannot be read leaves the document as it is.
    auto saved = Open(Fixture(QStringLiteral("five_records.qdx")), QStringLiteral("Saved"));
    shown::UndoSave(*saved);
    shown::UndoSave(*saved);
    const FolderItem snapshot = saved->undoLocation.Child(QStringLiteral("undo_3.qdx"));
    snapshot.Delete();
    QDir().mkpath(snapshot.Path());
    shown::Undo(*saved);
    EXPECT_EQ(TakeMessages().size(), 1);
    EXPECT_EQ(Layout(*saved), Q("Intro \\qone\\q:-,age End"));
}

// A load that stops part-way (here memory runs out at one record) holds only
// part of the questionnaire, perhaps nothing: the author is told, and it is never
// saved over the file without asking.
class FailingLoad : public QuestionnaireFile {
protected:
    void TearDown() override {
        qDoc::recordProbeForTesting = nullptr;
        QuestionnaireFile::TearDown();
    }
    static void FailAt(int record) {
        failAt = record;
        qDoc::recordProbeForTesting = [](int n) {
            if (n == failAt) throw std::bad_alloc();
        };
    }
    static QString Failure(const char* file, int record) {
        return Q("Exception | qDoc.LoadFromFile.\n“") + Q(file)
               + Q("” could not be read to its end: There was not enough memory.\nOnly what comes before record ")
               + QString::number(record) + Q(" was loaded. Saving asks before it replaces “form.qdx”.");
    }
    static inline int failAt = 0;
};

TEST_F(FailingLoad, AFileReadPartWayIsNeverSavedOverUnasked) {
    const QByteArray sound = Fixture(QStringLiteral("five_records.qdx"));
    // Bytes spoilt in the last record: the file is read record by record.
    const QByteArray spoilt = sound.chopped(2) + "\xff\r";
    const struct {
        const char* name;
        QByteArray bytes;
        int failAt;
        const char* layout;
    } cases[] = {
        {"before anything", sound, 1, ""},
        {"half-way", sound, 4, "Intro \\qone\\q:-"},
        {"half-way, record by record", spoilt, 3, "Intro \\qone\\q"},
    };
    for (const auto& c : cases) {
        FailAt(c.failAt);
        auto doc = Open(c.bytes, Q(c.name));
        qDoc::recordProbeForTesting = nullptr;
        EXPECT_EQ(Layout(*doc), Q(c.layout)) << c.name;
        EXPECT_EQ(TakeMessages(), QStringList({Failure("form.qdx", c.failAt)})) << c.name;
        EXPECT_TRUE(doc->FileDamaged()) << c.name;
        EXPECT_TRUE(doc->Dirty) << c.name;

        const FolderItem form = doc->location.Child(QStringLiteral("form.qdx"));
        framework::TestMessages().QueueAnswer(QStringLiteral("No"));
        EXPECT_FALSE(shown::Save(*doc)) << c.name;
        EXPECT_EQ(ReadBytes(form), c.bytes) << c.name;
        EXPECT_TRUE(doc->Dirty) << c.name;
        const QStringList asked = TakeMessages();
        ASSERT_EQ(asked.size(), 1) << c.name;
        EXPECT_TRUE(asked[0].startsWith(Q("Replace | Replace the damaged questionnaire file? “form.qdx” in “"))) << c.name;
    }
}

TEST_F(FailingLoad, AnUndoStepReadPartWayIsNeverSavedOverUnasked) {
    auto doc = Open(Fixture(QStringLiteral("five_records.qdx")));
    shown::UndoSave(*doc);
    doc->RemoveSection(1, testsupport::ShownReport());
    shown::UndoSave(*doc);
    ASSERT_TRUE(shown::Save(*doc));
    const FolderItem form = doc->location.Child(QStringLiteral("form.qdx"));
    const QByteArray saved = ReadBytes(form);
    ASSERT_TRUE(doc->UndoAvailable());

    FailAt(3);
    shown::Undo(*doc);
    qDoc::recordProbeForTesting = nullptr;
    EXPECT_EQ(Layout(*doc), Q("Intro \\qone\\q"));
    const QString snapshot = QStringLiteral("undo_%1.qdx").arg(doc->GetUndoCurrent());
    EXPECT_EQ(TakeMessages(), QStringList({Failure(snapshot.toUtf8().constData(), 3)}));
    EXPECT_TRUE(doc->FileDamaged());
    EXPECT_TRUE(doc->Dirty);

    framework::TestMessages().QueueAnswer(QStringLiteral("No"));
    EXPECT_FALSE(shown::Save(*doc));
    EXPECT_EQ(ReadBytes(form), saved);
    EXPECT_EQ(TakeMessages(), QStringList({Q("Replace | Replace the questionnaire file? “") + snapshot
                                           + Q("” could not be read completely when it was loaded. Saving replaces "
                                               "“form.qdx” in “")
                                           + doc->location.Path()
                                           + Q("” with what was loaded, and the parts that were left out are lost.")}));

    // Told so, the author may save all the same.
    framework::TestMessages().QueueAnswer(QStringLiteral("Yes"));
    EXPECT_TRUE(shown::Save(*doc));
    EXPECT_FALSE(doc->Dirty);
    EXPECT_FALSE(doc->FileDamaged());
    EXPECT_EQ(ReadBytes(form), doc->AsUtf8());
}

TEST_F(QuestionnaireFile, AFolderWithoutAQuestionnaireIsLeftUntouched) {
    const FolderItem folder = Root().Child(QStringLiteral("Photos"));
    WriteBytes(folder.Child(QStringLiteral("undo_3.qdx")), "loose");
    WriteBytes(folder.Child(QStringLiteral("cat.jpg")), "jpeg");
    qDoc doc(folder, ShownReport());
    EXPECT_EQ(TakeMessages(), QStringList({"Load failed. | qDoc.LoadFromFolder Could not find form.qdx"}));
    EXPECT_EQ(Names(folder), QStringList({"cat.jpg", "undo_3.qdx"}));
    EXPECT_TRUE(doc.Sections.isEmpty());
    EXPECT_EQ(doc.GetSetting(QStringLiteral("FontSize")), QString());
    EXPECT_FALSE(doc.Dirty);
    EXPECT_FALSE(doc.IsTempFolder());
    EXPECT_FALSE(doc.UndoAvailable());
    EXPECT_FALSE(doc.UndoRedoAvailable());
}

TEST_F(QuestionnaireFile, LoadFromFileOfAMissingFileChangesNothing) {
    auto doc = Open(Fixture(QStringLiteral("five_records.qdx")));
    shown::LoadFromFile(*doc, Root().Child(QStringLiteral("nowhere.qdx")));
    EXPECT_EQ(TakeMessages(), QStringList({"Load failed. | qDoc.LoadFromFolder Could not find nowhere.qdx"}));
    EXPECT_EQ(Layout(*doc), Q("Intro \\qone\\q:-,age End"));
}

TEST_F(QuestionnaireFile, TextConversionOfSectionsAndItems) {
    qDoc doc{ShownReport()};
    qSection section(&doc, qSection::ForLoading{});
    section.FromString(Q("SectionName\aA \\qB\\q\n\nIncludeOrSkip\aInclude\n"));
    EXPECT_EQ(section.Title, Q("A \\qB\\q"));
    EXPECT_EQ(section.AsString(), Q("SectionName\aA \\qB\\q\n\n\a\n\nIncludeOrSkip\aInclude\n"));
    // Given nil, the section keeps its settings and only rebuilds.
    section.GetSettings()->SetValue(QStringLiteral("SectionName"), QStringLiteral("Renamed"));
    section.FromDictionary(nullptr);
    EXPECT_EQ(section.Title, Q("Renamed"));

    // An item is never without its settings: a new one has empty settings, one
    // made for loading takes its dictionary and cannot be made without one.
    qItem item(&section);
    ASSERT_NE(item.GetSettings(), nullptr);
    EXPECT_EQ(item.GetSettings()->Count(), 0);
    EXPECT_THROW(qItem(&section, nullptr, qItem::ForLoading{}), framework::NilObjectException);
    const framework::DictionaryPtr d =
        Dict({{"ItemType", "Picture"}, {"Picture", "cat.jpg"}, {"RecordResponse", "true"}, {"ColumnName", "c"}});
    item.FromDictionary(d);
    EXPECT_EQ(item.GetSettings(), d);  // the very dictionary, not a copy
    EXPECT_TRUE(item.RecordResponse);
    EXPECT_EQ(item.ColumnName, Q("c"));
    EXPECT_EQ(item.Description, Q("cat.jpg"));
    EXPECT_EQ(item.AsString(), Q("ItemType\aPicture\n\nPicture\acat.jpg\n\nRecordResponse\atrue\n\nColumnName\ac\n"));

    qItem bare(&section);
    EXPECT_THROW(bare.FromDictionary(Dict({{"RecordResponse", "FALSE"}})), framework::KeyNotFoundException);
    EXPECT_THROW(bare.FromDictionary(Dict({{"ItemType", "Text"}, {"RecordResponse", "TRUE"}})),
                 framework::KeyNotFoundException);
    qSection unnamed(&doc, qSection::ForLoading{});
    EXPECT_THROW(unnamed.FromDictionary(Dict({{"IncludeOrSkip", "Skip"}})), framework::KeyNotFoundException);
    doc.Close();
}

// Saving encodes the file's records straight into UTF-8, copying the text of
// settings that have not changed since the file was read: the bytes must be
// those of the text, whatever the settings hold and whichever were changed.
TEST_F(QuestionnaireFile, SavedBytesAreTheFileTextInUtf8) {
    // A value long enough to be encoded in pieces, with a surrogate pair and a
    // lone surrogate where pieces meet.
    QString longValue(8190, QLatin1Char('x'));
    longValue += Q("\xF0\x9F\x98\x80") + QChar(0xD800) + Q("y caf\xC3\xA9 \xE2\x80\x94");
    longValue += QString(9000, QChar(0x4E2D));
    qDoc doc{ShownReport()};
    Fill(doc, Dict({{"Title", "Caf\xC3\xA9"}}),
         {{Dict({{"SectionName", "S\xC3\xA9"}}),
           {Dict({{"ItemType", "Text"}, {"Text", "?"}, {"RecordResponse", "FALSE"}}),
            Dict({{"ItemType", "Text"}, {"Text", "plain"}, {"RecordResponse", "FALSE"}})}}});
    doc.Sections[0]->Items[0]->GetSettings()->SetValue(QStringLiteral("Text"), longValue);
    const QByteArray built = doc.AsString().toUtf8();
    EXPECT_EQ(doc.AsUtf8(), built);

    // Read back, every record is copied from the file's text; then one is changed
    // and the others still are.
    const std::unique_ptr<qDoc> opened = Open(built);
    EXPECT_TRUE(opened->Sections[0]->Items[0]->GetSettings()->IsShared());
    EXPECT_EQ(opened->AsUtf8(), opened->AsString().toUtf8());
    const QByteArray unchanged = opened->AsUtf8();
    opened->Sections[0]->Items[1]->GetSettings()->SetValue(QStringLiteral("Text"), Q("now \xE2\x82\xAC") + QChar(0xDC00));
    opened->Sections[0]->GetSettings()->SetValue(QStringLiteral("Extra"), QStringLiteral("1"));
    const QByteArray changed = opened->AsUtf8();
    EXPECT_EQ(changed, opened->AsString().toUtf8());
    EXPECT_NE(changed, unchanged);
    ASSERT_TRUE(shown::Save(*opened));
    EXPECT_EQ(framework::ReadAllBytes(opened->location.Child(QStringLiteral("form.qdx"))), changed);
    EXPECT_TRUE(TakeMessages().isEmpty());
    doc.Close();
}

// A file is read and written a piece at a time: records and characters that
// lie across the pieces (the first piece read ends at 256 KB), a record longer
// than a piece, byte order marks (kept as characters, as in a file read whole:
// one that begins a record makes it a record of no kind the program writes) and
// the MacRoman of old files all load as the same bytes held in memory load, and
// the document is saved as the same bytes it builds in memory.
TEST_F(QuestionnaireFile, AFileReadAndWrittenInPiecesIsTheFileInMemory) {
    constexpr int kFirstPiece = 256 * 1024;
    const QByteArray bom = "\xEF\xBB\xBF";
    const QByteArray head = "FORM=encoding\autf8\nTitle\a\xC3\xA9t\xC3\xA9\n\r";
    const auto item = [](int n, const QByteArray& text) {
        return "ITEM=ItemType\aText\n\nText\a" + text + "\n\nColumnName\aq" + QByteArray::number(n)
               + "\n\nRecordResponse\aTRUE\n\r";
    };
    // Items until the first piece's end is near, then a section whose name
    // begins with a byte order mark split by that end, a record that begins with
    // one, a three-byte character split by a later piece's end, and a record of
    // 700 KB.
    QByteArray utf8 = head + "SECTION=SectionName\aS\xE4\xB8\xAD\n\r";
    for (int n = 0; utf8.size() < kFirstPiece - 200; ++n)
        utf8 += item(n, "caf\xC3\xA9 \xF0\x9F\x98\x80 " + QByteArray::number(n % 7));
    utf8 += QByteArray(kFirstPiece - 22 - utf8.size(), '\r');  // empty records up to the piece's end
    utf8 += "SECTION=SectionName\a" + bom + "B\n\r";
    utf8 += bom + "ITEM=ItemType\aText\n\r";
    utf8 += item(9001, QByteArray(300000, 'x') + "\xE4\xB8\xAD" + QByteArray(300000, 'y'));
    utf8 += item(9002, QByteArray(700 * 1024, 'z'));
    for (int n = 0; n < 3000; ++n) utf8 += item(10000 + n, QByteArray(n % 50, 'w') + "\xE2\x82\xAC\xC3\xA9");
    ASSERT_EQ(utf8.mid(kFirstPiece - 2, 3), bom);
    const int bomRecord = utf8.left(utf8.indexOf(bom + "ITEM")).count('\r') + 1;

    // MacRoman: every byte above 127 (none is CR), across the pieces' ends.
    QByteArray high;
    for (int b = 0x80; b < 0x100; ++b) high.append(char(b));
    QByteArray macRoman = "FORM=Title\a\x8E\n\rSECTION=SectionName\a\xA5\n\r";
    for (int n = 0; macRoman.size() < 3 * kFirstPiece; ++n) macRoman += item(n, high + QByteArray(n % 13, 'm'));

    const struct {
        const char* name;
        QByteArray bytes;
        QStringList told;
    } cases[] = {
        {"UTF-8", utf8,
         {Q("Damaged questionnaire file. | These parts of “form.qdx” could not be read and were left out:\nrecord %1 "
            "(\xEF\xBB\xBFITEM): not a kind of record this program writes")
              .arg(bomRecord)}},
        {"MacRoman", macRoman, {}},
    };
    // Every record's settings as the settings reader reads the record alone.
    const auto entries = [](const framework::Dictionary& d) {
        QStringList list;
        for (int i = 0; i < d.Count(); ++i) list << d.KeyView(i).toString() + u'=' + d.ValueView(i).toString();
        return list;
    };
    const auto expectRecordsRead = [&](const qDoc& doc, const QByteArray& bytes, bool utf8) {
        QList<const framework::Dictionary*> read{doc.Settings.get()};
        for (const qSectionPtr& section : doc.Sections) {
            read << section->GetSettings().get();
            for (const qItemPtr& item : section->Items) read << item->GetSettings().get();
        }
        qsizetype next = 0;
        for (const QByteArray& record : bytes.split('\r')) {
            // The record that begins with a byte order mark is left out.
            if (record.isEmpty() || (utf8 && record.startsWith("\xEF\xBB\xBF"))) continue;
            const QString text = utf8 ? QString::fromUtf8(record) : framework::DecodeMacRoman(record);
            ASSERT_LT(next, read.size());
            const auto alone = DictionaryUtils::StringToDictionary(text.mid(text.indexOf(u'=') + 1));
            // The document's settings hold the number of the snapshot, written when it is saved.
            QStringList got = entries(*read[next++]);
            got.removeIf([](const QString& e) { return e.startsWith(Q("UndoCurrent=")); });
            ASSERT_EQ(got, entries(*alone)) << text.left(60).toStdString();
        }
        EXPECT_EQ(next, read.size());
    };
    for (const auto& c : cases) {
        auto fromFile = Open(c.bytes, Q(c.name));
        EXPECT_EQ(TakeMessages(), c.told) << c.name;
        expectRecordsRead(*fromFile, c.bytes, c.bytes.startsWith("FORM=encoding"));
        qDoc inMemory{ShownReport()};
        shown::LoadFromBytes(inMemory, c.bytes, Q("form.qdx"));
        EXPECT_EQ(TakeMessages(), c.told) << c.name;
        const QString text = inMemory.AsString();
        EXPECT_EQ(fromFile->AsString(), text) << c.name;
        const QByteArray bytes = inMemory.AsUtf8();
        EXPECT_EQ(bytes, text.toUtf8()) << c.name;
        if (fromFile->FileDamaged()) framework::TestMessages().QueueAnswer(QStringLiteral("Yes"));
        ASSERT_TRUE(shown::Save(*fromFile)) << c.name;
        TakeMessages();
        EXPECT_EQ(ReadBytes(fromFile->location.Child(Q("form.qdx"))), bytes) << c.name;
        inMemory.Close();
    }
    auto doc = Open(utf8, Q("Marks"));
    TakeMessages();
    ASSERT_EQ(doc->Sections.size(), 2);
    EXPECT_EQ(doc->Sections[1]->Title, QString(QChar(0xFEFF)) + Q("B"));
    EXPECT_EQ(doc->Sections[1]->Items.size(), 3002);
    EXPECT_EQ(doc->Sections[1]->Items[1]->GetSettings()->Value(Q("Text")).size(), 700 * 1024);
}

} // namespace

namespace {

// The bytes of a saved file and of a snapshot (written on a thread of its own)
// are pinned: BEL, LF and CR inside a key or value written as spaces, half a
// surrogate pair as "?", empty keys and values kept, a record changed in place
// and the others copied as they were read.
TEST_F(QuestionnaireFile, SavedFileAndSnapshotAreByteExact) {
    const qsizetype savedThreshold = qDoc::backgroundSnapshotBytes;
    qDoc::backgroundSnapshotBytes = 0;
    auto doc = Open("FORM=encoding\autf8\nTitle\aCaf\xC3\xA9\n\r"
                    "SECTION=SectionName\aS \xE4\xB8\xAD\n\nIncludeOrSkip\aInclude\n\r"
                    "ITEM=ItemType\aText\n\nText\aHi\n\nRecordResponse\aFALSE\n\nColumnName\a\n\r");
    EXPECT_EQ(TakeMessages(), QStringList());
    doc->Settings->SetValue(Q("Line\nKey"), Q("a\ab\nc\rd"));
    doc->Settings->SetValue(Q("Empty"), QString());
    doc->Sections[0]->GetSettings()->SetValue(Q("Odd"), Q("x") + QChar(0xD800) + Q("y") + QChar(0xDC00) + Q("\xF0\x9F\x98\x80\r\n\a"));
    doc->Sections[0]->Items[0]->GetSettings()->SetValue(QString(), Q("empty key"));
    ASSERT_TRUE(shown::Save(*doc));
    // A blank line of a settings text reads as an entry of empty key and value.
    const QByteArray form = "FORM=encoding\autf8\nencoding\autf8\n\nTitle\aCaf\xC3\xA9\n\n\a\n\n"
                            "Line Key\aa b c d\n\nEmpty\a\n\nUndoCurrent\a-1\n\r"
                            "SECTION=SectionName\aS \xE4\xB8\xAD\n\n\a\n\nIncludeOrSkip\aInclude\n\n"
                            "Odd\ax?y?\xF0\x9F\x98\x80   \n\r"
                            "ITEM=ItemType\aText\n\n\aempty key\n\nText\aHi\n\nRecordResponse\aFALSE\n\nColumnName\a\n\r";
    EXPECT_EQ(ReadBytes(doc->location.Child(Q("form.qdx"))), form);
    shown::UndoSave(*doc);
    doc->WaitForSnapshot();
    QByteArray snapshot = form;
    snapshot.replace("UndoCurrent\a-1", "UndoCurrent\a0");
    EXPECT_EQ(ReadBytes(doc->undoLocation.Child(Q("undo_0.qdx"))), snapshot);
    EXPECT_EQ(TakeMessages(), QStringList());
    qDoc::backgroundSnapshotBytes = savedThreshold;
    doc->Close();
}

// A file that cannot be read to its end (here one that grows past the largest
// read while it is read; a failing disk alike) takes nothing over: the document
// keeps what it held, told why the file could not be loaded.
TEST_F(QuestionnaireFile, AFileThatCannotBeReadToItsEndLeavesTheDocumentAsItWas) {
    auto doc = Open("FORM=encoding\autf8\nTitle\aKept\n\rSECTION=SectionName\aKept\n\r"
                    "ITEM=ItemType\aText\n\nText\aHi\n\nRecordResponse\aFALSE\n\r");
    TakeMessages();
    const qSectionPtr kept = doc->Sections.value(0);
    const framework::DictionaryPtr keptSettings = doc->Settings;
    const qint32 keptUndo = doc->GetUndoCurrent();
    doc->Dirty = false;

    QByteArray grown = "FORM=encoding\autf8\nTitle\aNew\n\rSECTION=SectionName\aNew\n\r";
    while (grown.size() < 600 * 1024) grown += "ITEM=ItemType\aText\n\nText\a" + QByteArray(100, 'x') + "\n\nRecordResponse\aFALSE\n\r";
    const FolderItem file = Root().Child(Q("grows.qdx"));
    framework::WriteBytesAtomically(file, grown);
    const qint64 savedLimit = qDoc::fileByteLimit;
    qDoc::fileByteLimit = 700 * 1024;
    static FolderItem growing;
    growing = file;
    // Once the first piece has been read and taken apart, the file grows.
    qDoc::recordProbeForTesting = [](int number) {
        if (number != 3) return;
        QFile f(growing.Path());
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(QByteArray(200 * 1024, 'y'));
    };
    shown::LoadFromFile(*doc, file);
    qDoc::recordProbeForTesting = nullptr;
    qDoc::fileByteLimit = savedLimit;

    const QStringList told = TakeMessages();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(Q("Load failed. | Could not read “") + file.Path() + Q("”: it holds "))) << told[0].toStdString();
    ASSERT_EQ(doc->Sections.size(), 1);
    EXPECT_EQ(doc->Sections[0], kept);
    EXPECT_EQ(kept->MyDoc, doc.get());
    EXPECT_EQ(kept->Items.size(), 1);
    EXPECT_EQ(doc->Settings, keptSettings);
    EXPECT_EQ(doc->GetUndoCurrent(), keptUndo);
    EXPECT_FALSE(doc->Dirty);
    EXPECT_FALSE(doc->FileDamaged());
    doc->Close();
}

// Damaged records that lie across the end of the first piece read (256 KB) are
// left out and told as in a file read whole, and nothing else is lost: bytes
// that are not UTF-8, a record without "=", a kind the program does not write,
// a section without its name (its item goes with it), and a file cut off
// inside a character or a key.
TEST_F(QuestionnaireFile, DamagedRecordsAcrossThePiecesAreToldAsInAFileReadWhole) {
    constexpr qsizetype kFirstPiece = 256 * 1024;
    const QByteArray item = "ITEM=ItemType\aText\n\nText\aHi\n\nRecordResponse\aFALSE\n\r";
    const QByteArray tail = item + "SECTION=SectionName\aTail\n\r" + item;
    const struct {
        const char* name;
        QByteArray damaged;
        QByteArray after;
        QStringList lines;  // %1: the damaged record's number
        int sections, firstExtra;  // items of the first section beyond the padding's
    } cases[] = {
        {"not UTF-8", "ITEM=ItemType\aText\n\nText\a" + QByteArray(40, 'a') + "\xFF\xC3(" + QByteArray(40, 'b') + "\n\r",
         tail, {"record %1 (ITEM): not valid UTF-8 text"}, 2, 1},
        {"no =", QByteArray(90, 'g') + "\r", tail, {"record %1: not a record"}, 2, 1},
        {"unknown kind", "WIDGET=" + QByteArray(80, 'w') + "\ab\n\r", tail,
         {"record %1 (WIDGET): not a kind of record this program writes"}, 2, 1},
        {"nameless section", "SECTION=IncludeOrSkip\a" + QByteArray(80, 'i') + "\n\r", tail,
         {"record %1 (SECTION): a section without “SectionName”", "record %2 (ITEM): an item of a section that was left out"},
         2, 0},
        {"cut in a character", "ITEM=ItemType\aText\n\nText\a" + QByteArray(80, 't') + "\xE4\xB8", QByteArray(),
         {"record %1 (ITEM): not valid UTF-8 text"}, 1, 0},
        {"cut in a key", "ITEM=Text\a" + QByteArray(80, 't') + "\n\nItemTy", QByteArray(),
         {"record %1 (ITEM): an item without “ItemType”"}, 1, 0},
    };
    for (const auto& c : cases) {
        QByteArray bytes = "FORM=encoding\autf8\nTitle\aT\n\rSECTION=SectionName\aFirst\n\r";
        int items = 0;
        while (bytes.size() < kFirstPiece - 400) {
            bytes += item;
            ++items;
        }
        // Empty records up to where the damaged record straddles the piece's end.
        bytes += QByteArray(kFirstPiece - c.damaged.size() / 2 - bytes.size(), '\r');
        const int number = int(bytes.count('\r')) + 1;
        bytes += c.damaged + c.after;
        ASSERT_LT(bytes.indexOf(c.damaged), kFirstPiece);
        ASSERT_GT(bytes.indexOf(c.damaged) + c.damaged.size(), kFirstPiece);
        QStringList lines;
        for (const QString& line : c.lines) lines << QString(line).replace(Q("%1"), QString::number(number)).replace(Q("%2"), QString::number(number + 1));
        const QStringList told{Q("Damaged questionnaire file. | These parts of “form.qdx” could not be read and were "
                                 "left out:\n")
                               + lines.join(u'\n')};

        auto doc = Open(bytes, Q(c.name));
        EXPECT_EQ(TakeMessages(), told) << c.name;
        EXPECT_TRUE(doc->FileDamaged()) << c.name;
        ASSERT_EQ(doc->Sections.size(), c.sections) << c.name;
        EXPECT_EQ(doc->Sections[0]->Items.size(), items + c.firstExtra) << c.name;
        if (c.sections == 2) EXPECT_EQ(doc->Sections[1]->Items.size(), 1) << c.name;
        qDoc whole{ShownReport()};
        EXPECT_FALSE(shown::LoadFromBytes(whole, bytes, Q("form.qdx"))) << c.name;
        EXPECT_EQ(TakeMessages(), told) << c.name;
        EXPECT_EQ(whole.AsString(), doc->AsString()) << c.name;
        whole.Close();
        doc->Close();
    }
}

} // namespace
