// Who refers to whom: a section refers to its document and an item to its section
// only while they hold it; the clipboard holds copies that refer to nothing of
// the document they came from; the dialog's document lasts as long as its dialog.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <QTest>
#include <stdexcept>

#include "document/DialogState.h"
#include "document/Scrap.h"
#include "document/StructureFixture.h"
#include "framework/MessageSeam.h"
#include "framework/RuntimeException.h"
#include "framework/TestSeams.h"
#include "support/ShownDocument.h"

namespace shown = testsupport::shown;

namespace {

using framework::TestMessages;
using structuretest::BackReferencesHold;
using structuretest::Build;
using structuretest::Layout;
using structuretest::PasteScrap;
using structuretest::Shown;
using testsupport::ShownReport;

// The focus flags of a document, one letter a section or item ("1" focused).
QString Focuses(const qDoc& doc) {
    QString out;
    for (const qSectionPtr& section : doc.Sections) {
        out += section->Focus ? '1' : '0';
        for (const qItemPtr& item : section->Items) out += item->Focus ? '1' : '0';
        out += ' ';
    }
    return out;
}

// Every section, item and settings dictionary of the document.
struct Parts {
    QList<const void*> objects;
    QList<const void*> settings;
};

Parts PartsOf(const qDoc& doc) {
    Parts parts;
    parts.settings.append(doc.Settings.get());
    for (const qSectionPtr& section : doc.Sections) {
        parts.objects.append(section.get());
        parts.settings.append(section->GetSettings().get());
        for (const qItemPtr& item : section->Items) {
            parts.objects.append(item.get());
            parts.settings.append(item->GetSettings().get());
        }
    }
    return parts;
}

class Ownership : public structuretest::DocumentTest {
protected:
    void TearDown() override {
        Scrap::Current().Clear();
        DocumentTest::TearDown();
    }

    void Given(qDoc& d, const QString& layout) {
        Build(d, layout);
        TestMessages().ClearRecorded();
    }
};

// ---- taken out, a section or item no longer reaches its old document ---------------------

TEST_F(Ownership, WhatIsTakenOutNoLongerReachesItsDocument) {
    const struct {
        const char* name;
        std::function<void(qDoc&)> edit;
        int section, item;  // what is watched (item -1: the section)
        bool stillHeld;     // and whether it is still in the document afterwards
    } cases[] = {
        {"RemoveSection", [](qDoc& d) { d.RemoveSection(1, ShownReport()); }, 1, -1, false},
        {"RemoveItem", [](qDoc& d) { d.RemoveItem(1, 0, ShownReport()); }, 1, 0, false},
        {"TakeSection", [](qDoc& d) { d.TakeSection(1); }, 1, -1, false},
        {"TakeItem", [](qDoc& d) { d.Sections[1]->TakeItem(1); }, 1, 1, false},
        {"LoadingReplacesEverySection", [](qDoc& d) { shown::LoadFromBytes(d, d.AsUtf8(), "form.qdx"); }, 1, -1, false},
        {"ARejectedRemovalKeepsIt", [](qDoc& d) { d.RemoveSection(7, ShownReport()); }, 1, -1, true},
    };
    for (const auto& c : cases) {
        Given(*doc, "A:a B*:x,y C");
        const qSectionPtr section = doc->Sections[c.section];
        const qItemPtr item = c.item >= 0 ? section->Items[c.item] : nullptr;
        c.edit(*doc);
        TestMessages().ClearRecorded();
        EXPECT_TRUE(BackReferencesHold(*doc)) << c.name;
        if (item) {
            EXPECT_EQ(item->MySection, c.stillHeld ? section.get() : nullptr) << c.name;
            EXPECT_EQ(section->MyDoc, doc.get()) << c.name;  // the section stays
        } else {
            EXPECT_EQ(section->MyDoc, c.stillHeld ? doc.get() : nullptr) << c.name;
            EXPECT_EQ(section->MyIndex(), c.stillHeld ? c.section : -1) << c.name;
            // Its items stay its own.
            for (const qItemPtr& own : section->Items) EXPECT_EQ(own->MySection, section.get()) << c.name;
        }
    }
}

// A large questionnaire replaced by a load (an undo step) is let go of on a
// thread of its own; an item something else still holds keeps its settings and
// no longer refers to its section, which ended where the load was.
TEST_F(Ownership, ALargeQuestionnaireReplacedByALoadIsLetGoOfWhole) {
    QByteArray file = "FORM=encoding\autf8\n\r";
    for (int s = 0; s < 100; ++s) {
        file += "SECTION=SectionName\aS" + QByteArray::number(s) + "\n\r";
        for (int i = 0; i < 30; ++i)
            file += "ITEM=ItemType\aText\nText\at" + QByteArray::number(i) + "\nRecordResponse\aFALSE\n\r";
    }
    for (const bool holdAnItem : {false, true}) {
        ASSERT_TRUE(shown::LoadFromBytes(*doc, file, "form.qdx"));
        std::vector<std::weak_ptr<qSection>> sections;
        for (const qSectionPtr& section : doc->Sections) sections.push_back(section);
        std::weak_ptr<qItem> item = doc->Sections[7]->Items[3];
        const qItemPtr held = holdAnItem ? item.lock() : nullptr;
        ASSERT_TRUE(shown::LoadFromBytes(*doc, file, "form.qdx"));
        EXPECT_EQ(doc->Sections.size(), 100);
        EXPECT_TRUE(BackReferencesHold(*doc));
        const auto gone = [&] {
            return std::all_of(sections.begin(), sections.end(), [](const auto& s) { return s.expired(); });
        };
        if (holdAnItem) {
            // Let go of where the load was, at once.
            EXPECT_TRUE(gone());
            EXPECT_EQ(held->MySection, nullptr);
            EXPECT_EQ(held->GetSettings()->Value("Text"), "t3");
        } else {
            EXPECT_TRUE(QTest::qWaitFor(gone, 60000));
            EXPECT_TRUE(QTest::qWaitFor([&] { return item.expired(); }, 60000));
        }
    }
}

TEST_F(Ownership, MovesAndInsertsSetTheOwner) {
    Given(*doc, "A:a,b B*:x");
    const qItemPtr moved = doc->Sections[0]->Items[0];
    doc->Move(0, 0, 1, -1, ShownReport());
    EXPECT_EQ(Layout(*doc), "A:b B*:a,x");
    EXPECT_EQ(moved->MySection, doc->Sections[1].get());

    qDoc other{ShownReport()};
    const qSectionPtr taken = doc->TakeSection(0);
    other.InsertSection(1, taken);
    EXPECT_EQ(taken->MyDoc, &other);
    EXPECT_EQ(taken->MyIndex(), 1);
    EXPECT_TRUE(BackReferencesHold(*doc) && BackReferencesHold(other));

    // An index outside the list changes nothing.
    EXPECT_THROW(other.InsertSection(5, taken), framework::OutOfBoundsException);
    EXPECT_THROW(other.TakeSection(2), framework::OutOfBoundsException);
    EXPECT_THROW(taken->TakeItem(-1), framework::OutOfBoundsException);
    EXPECT_EQ(other.Sections.size(), 2);
    other.Close();
}

TEST_F(Ownership, ADocumentThatEndsLeavesNoReferenceToItself) {
    auto gone = std::make_unique<qDoc>(ShownReport());
    Given(*gone, "A:a B:x");
    const qSectionPtr section = gone->Sections[1];
    const qItemPtr item = section->Items[0];
    const qItemPtr orphan = gone->Sections[0]->Items[0];
    gone->Close();
    gone.reset();
    EXPECT_EQ(section->MyDoc, nullptr);
    EXPECT_EQ(section->MyIndex(), -1);
    EXPECT_EQ(item->MySection, section.get());
    // Its section went with the document: the item refers to nothing.
    EXPECT_EQ(orphan->MySection, nullptr);
    // What reads the document takes the nil one in its stride.
    EXPECT_EQ(section->GetSetting("SectionName"), "B");
    EXPECT_EQ(item->GetColumnName(), "x");
}

// ---- the clipboard holds detached copies ------------------------------------------------------

TEST_F(Ownership, CopyingChangesNothingAndTheCopiesReferToNothingOfTheSource) {
    Given(*doc, "A:a B*:x,y C:z");
    doc->FocusItem(2, 0);
    const QString focusBefore = Focuses(*doc);
    const QString textBefore = doc->AsString();

    Scrap& scrap = Scrap::Current();
    scrap.Fill({doc->Sections[1].get()}, {doc->Sections[0]->Items[0].get(), doc->Sections[2]->Items[0].get()},
               ShownReport());

    EXPECT_EQ(Focuses(*doc), focusBefore);
    EXPECT_EQ(doc->AsString(), textBefore);
    EXPECT_FALSE(doc->Dirty);
    ASSERT_EQ(scrap.ScrapSections.size(), 1);
    ASSERT_EQ(scrap.ScrapItems.size(), 2);
    EXPECT_EQ(structuretest::SectionText(*scrap.ScrapSections[0]), "B*:x,y");
    EXPECT_EQ(scrap.ScrapSections[0]->MyDoc, nullptr);
    for (const qItemPtr& item : scrap.ScrapSections[0]->Items) EXPECT_EQ(item->MySection, scrap.ScrapSections[0].get());
    for (const qItemPtr& item : scrap.ScrapItems) EXPECT_EQ(item->MySection, nullptr);

    const Parts source = PartsOf(*doc);
    for (const qSectionPtr& s : scrap.ScrapSections) {
        EXPECT_FALSE(source.objects.contains(s.get()));
        EXPECT_FALSE(source.settings.contains(s->GetSettings().get()));
        for (const qItemPtr& i : s->Items) EXPECT_FALSE(source.settings.contains(i->GetSettings().get()));
    }
    for (const qItemPtr& i : scrap.ScrapItems) EXPECT_FALSE(source.settings.contains(i->GetSettings().get()));
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(Ownership, APastedCopySharesNothingWithItsSource) {
    Given(*doc, "A*:a B:x");
    Scrap& scrap = Scrap::Current();
    scrap.Fill({doc->Sections[1].get()}, {doc->Sections[0]->Items[0].get()}, ShownReport());
    const Parts source = PartsOf(*doc);
    QList<const void*> clipboardSettings;
    for (const qItemPtr& i : scrap.ScrapItems) clipboardSettings.append(i->GetSettings().get());
    for (const qSectionPtr& s : scrap.ScrapSections) {
        clipboardSettings.append(s->GetSettings().get());
        for (const qItemPtr& i : s->Items) clipboardSettings.append(i->GetSettings().get());
    }

    TestMessages().QueueAnswer("No to All");  // the copies keep the names they share
    PasteScrap(*doc, 0, 0);
    TestMessages().ClearRecorded();
    ASSERT_EQ(doc->Sections.size(), 3);
    EXPECT_TRUE(BackReferencesHold(*doc));
    const qSection& pastedSection = *doc->Sections[1];
    const qItem& pastedItem = *doc->Sections[0]->Items[1];
    for (const qItem* copy : {&pastedItem, static_cast<const qItem*>(pastedSection.Items[0].get())}) {
        EXPECT_FALSE(source.objects.contains(copy));
        EXPECT_FALSE(source.settings.contains(copy->GetSettings().get()));
        EXPECT_FALSE(clipboardSettings.contains(copy->GetSettings().get()));
    }
    EXPECT_FALSE(source.objects.contains(&pastedSection));
    EXPECT_FALSE(source.settings.contains(pastedSection.GetSettings().get()));
    EXPECT_FALSE(clipboardSettings.contains(pastedSection.GetSettings().get()));

    // Changing a copy changes neither its source nor the clipboard.
    pastedItem.GetSettings()->SetValue("Text", "changed");
    pastedSection.GetSettings()->SetValue("Password", "changed");
    EXPECT_EQ(doc->Sections[0]->Items[0]->GetSettings()->Value("Text"), "a");
    EXPECT_FALSE(doc->Sections[2]->GetSettings()->HasKey("Password"));
    EXPECT_EQ(scrap.ScrapItems[0]->GetSettings()->Value("Text"), "a");
    EXPECT_FALSE(scrap.ScrapSections[0]->GetSettings()->HasKey("Password"));
}

// Copied from one document, which is then closed and deleted, the clipboard is
// pasted into another (the AddressSanitizer build checks that nothing freed is read).
TEST_F(Ownership, CopiesOutliveTheirDocumentAndPasteIntoAnother) {
    auto source = std::make_unique<qDoc>(ShownReport());
    Given(*source, "P*:p1,p2 Q:q");
    Scrap& scrap = Scrap::Current();
    scrap.Fill({source->Sections[0].get(), source->Sections[1].get()}, {source->Sections[1]->Items[0].get()},
               ShownReport());
    source->Close();
    source.reset();

    Given(*doc, "A*:a");
    TestMessages().QueueAnswer("No to All");  // the copies keep the names they share
    TestMessages().QueueAnswer("No to All");
    PasteScrap(*doc, 0, -1);
    PasteScrap(*doc, 0, -1);  // twice: two sets of copies
    EXPECT_EQ(Layout(*doc), "A*:q,q,a P*:p1,p2 Q:q P*:p1,p2 Q:q");
    EXPECT_TRUE(BackReferencesHold(*doc));
    EXPECT_TRUE(doc->Dirty);
    const QStringList shown = Shown();
    for (const QString& message : shown) EXPECT_FALSE(message.startsWith("Exception|")) << message.toStdString();
    EXPECT_EQ(scrap.ScrapSections.size(), 2);
    EXPECT_EQ(scrap.ScrapItems.size(), 1);
}

// ---- the dialog's document ------------------------------------------------------------------

TEST(DialogDocument, BelongsToTheDialogThatSetItAndComesBackAfterIt) {
    qDoc* const outer = reinterpret_cast<qDoc*>(0x10);
    qDoc* const inner = reinterpret_cast<qDoc*>(0x20);
    ASSERT_EQ(DictionaryUtils::DialogDoc(), nullptr);
    {
        const DictionaryUtils::DialogDocScope outerDialog(outer);
        EXPECT_EQ(DictionaryUtils::DialogDoc(), outer);
        try {
            const DictionaryUtils::DialogDocScope innerDialog(inner);
            EXPECT_EQ(DictionaryUtils::DialogDoc(), inner);
            throw std::runtime_error("the inner dialog failed");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(DictionaryUtils::DialogDoc(), outer);
        {
            const DictionaryUtils::DialogDocScope noDocument(nullptr);
            EXPECT_EQ(DictionaryUtils::DialogDoc(), nullptr);
        }
        EXPECT_EQ(DictionaryUtils::DialogDoc(), outer);
    }
    EXPECT_EQ(DictionaryUtils::DialogDoc(), nullptr);
}

} // namespace
