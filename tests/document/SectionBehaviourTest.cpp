/*
 * Exercises one section of a one-section document through its settings: how GetSetting fills in
 * answers and the iteration row, how Include and Description read the inclusion conditions, the
 * password check reached through a DocumentHooks hook, disclosure, and editing through a fake
 * dialog runner. The fixture's Set replaces the whole settings dictionary through FromDictionary,
 * which rebuilds the cached Title and Description, and then clears Dirty, so each check sees only
 * the change it makes. Hooks replaced with DocumentHooks setters stay in place for the rest of a
 * test, and the last one installed wins.
 */
#include <gtest/gtest.h>

#include "support/TestSupport.h"

#include <QStringList>
#include <initializer_list>
#include <memory>
#include <utility>

#include "document/DocumentFolderFixture.h"
#include "document/DocumentHooks.h"
#include "document/FakeDialogRunner.h"
#include "document/qDoc.h"
#include "document/qSection.h"
#include "framework/RuntimeException.h"

using documenttest::OneSectionTest;
using documenttest::RowSection;
using documenttest::FakeDialogRunner;
using framework::DictionaryPtr;

namespace {

using testsupport::Dict;
using testsupport::Q;

// Condition rows written with "|" between cells and ";" between rows.
QString Rows(const char* rows) {
    // Turns "|" into QChar(4) and ";" into QChar(5), so "age|<|18;consent|=|no" gives two rows of
    // three cells each.
    return Q(rows).replace(QLatin1Char('|'), QChar(4)).replace(QLatin1Char(';'), QChar(5));
}

class SectionBehaviour : public OneSectionTest {
protected:
    // The section's settings replaced by these, caches rebuilt.
    void Set(std::initializer_list<std::pair<const char*, const char*>> entries) {
        // FromDictionary needs a SectionName to rebuild its caches, so "Intro" is added when the
        // entries lack one; a later test shows rebuilding failing without it.
        DictionaryPtr d = Dict(entries);
        if (!d->HasKey(Q("SectionName"))) d->SetValue(Q("SectionName"), Q("Intro"));
        section_->FromDictionary(d);
        // Cleared after the rebuild so each test sees only the Dirty it causes.
        doc_->Dirty = false;
    }
    // Reads the stored value with nothing filled in, unlike section_->GetSetting.
    QString Setting(const char* key) { return section_->GetSettings()->Lookup(Q(key)); }
};

// Iterate "TRUE" in any case makes an iterating section. Without results nothing is filled; with
// results "<name>" becomes "Ann". Only a set row on an iterating section fills "<row.Word>" with
// "cat" and removes the leftover "<b>". "\\t" becomes a tab in every case.
TEST_F(SectionBehaviour, GetSettingFillsInAnswersThenTheIterationRow) {
    const char* text = "<name> saw <row.Word> <b>\\tend";
    const struct {
        const char* iterate;
        bool results;
        bool row;
        const char* expected;
    } cases[] = {
        {"FALSE", false, false, "<name> saw <row.Word> <b>\tend"},
        {"FALSE", true, false, "Ann saw <row.Word> <b>\tend"},
        {"FALSE", true, true, "Ann saw <row.Word> <b>\tend"},  // a section that does not iterate ignores a row
        {"TRUE", true, false, "Ann saw <row.Word> <b>\tend"},   // not started: nothing removed
        {"TRUE", true, true, "Ann saw cat \tend"},              // the row fills, the rest disappears
        {"TRUE", false, true, " saw cat \tend"},
        {"true", true, true, "Ann saw cat \tend"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.iterate << " results " << c.results << " row " << c.row);
        Set({{"Iterate", c.iterate}, {"Greeting", text}});
        // An answer's value is the text after "=", so "Text=Ann" fills in "Ann".
        doc_->Results = c.results ? Dict({{"name", "Text=Ann"}}) : nullptr;
        section_->SetRow(c.row ? Dict({{"row.Word", "=cat"}}) : nullptr);
        EXPECT_EQ(section_->GetSetting(Q("Greeting")), Q(c.expected));
        EXPECT_EQ(section_->GetSetting(Q("NoSuchKey")), QString());
    }
    // An answer named b is kept by the first pass and so never removed.
    doc_->Results = Dict({{"b", "x=bold"}});
    // The row from the last case is still set. "<b>" now has an answer, "x=bold", so it is filled
    // with "bold" before the row pass would remove it.
    EXPECT_EQ(section_->GetSetting(Q("Greeting")), Q(" saw cat bold\tend"));
}

// Under "Include" a matching condition excludes: with "age < 18", 10 matches and gives false while
// 30 does not and gives true. No answers at all gives true. "Skip" with the conditions gone gives
// false.
TEST_F(SectionBehaviour, IncludeDecidesFromTheSettingsAsStored) {
    Set({{"IncludeOrSkip", "Include"}, {"OneOrAll", "One"}});
    section_->GetSettings()->SetValue(Q("Conditions"), Rows("age|<|<limit>"));
    doc_->Results = Dict({{"limit", "x=18"}});
    // "<limit>" is compared as written, not filled in: "30" sorts before it as a text.
    EXPECT_FALSE(section_->Include(Dict({{"age", "x=30"}})));
    section_->GetSettings()->SetValue(Q("Conditions"), Rows("age|<|18"));
    EXPECT_FALSE(section_->Include(Dict({{"age", "x=10"}})));
    EXPECT_TRUE(section_->Include(Dict({{"age", "x=30"}})));
    EXPECT_TRUE(section_->Include(nullptr));
    Set({{"IncludeOrSkip", "Skip"}});
    EXPECT_FALSE(section_->Include(Dict({{"age", "x=30"}})));
}

// ---- the password check

class SectionPassword : public SectionBehaviour {
protected:
    // One password prompt as the hook received it.
    struct Asked {
        QString message;
        QString password;
        int tries;
    };
    // Installs a hook that records each prompt and answers as told; calling it again replaces the
    // earlier hook.
    void Answer(bool typedRight) {
        DocumentHooks::SetPasswordCheck([this, typedRight](const QString& message, const QString& password, int tries) {
            asked.append({message, password, tries});
            return typedRight;
        });
    }
    QList<Asked> asked;
};

// Only "TRUE", in any case, protects a section: an empty value, "yes", "1", a trailing space or no
// setting at all allow access without a prompt.
TEST_F(SectionPassword, OnlyAProtectedSectionAsks) {
    Answer(false);
    for (const char* required : {"FALSE", "", "yes", "TRUE ", "1"}) {
        Set({{"SectionName", "Intro"}, {"PasswordRequired", required}, {"Password", "Secret"}});
        EXPECT_TRUE(section_->AccessAllowed()) << required;
    }
    Set({{"SectionName", "Intro"}, {"Password", "Secret"}});
    EXPECT_TRUE(section_->AccessAllowed());
    EXPECT_TRUE(asked.isEmpty());
    // The check box writes "TRUE"; any spelling of it asks.
    for (const char* required : {"TRUE", "true"}) {
        Set({{"SectionName", "Intro"}, {"PasswordRequired", required}, {"Password", "Secret"}});
        EXPECT_FALSE(section_->AccessAllowed()) << required;
    }
    EXPECT_EQ(asked.size(), 2);
}

// The prompt names the section with "\\q" shown as a double quote, passes the password as stored
// and allows five tries.
TEST_F(SectionPassword, AsksWithTheSectionNameThePasswordAsStoredAndFiveTries) {
    Set({{"SectionName", "Block \\q2\\q"}, {"PasswordRequired", "TRUE"}, {"Password", "OpenSesame"}});
    Answer(true);
    EXPECT_TRUE(section_->AccessAllowed());
    Answer(false);
    EXPECT_FALSE(section_->AccessAllowed());
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].message, Q("Block \"2\" requires a password."));
    EXPECT_EQ(asked[0].password, Q("OpenSesame"));
    EXPECT_EQ(asked[0].tries, 5);
    // A reference in the password is filled in from the run, as in every setting.
    Set({{"SectionName", "Intro"}, {"PasswordRequired", "TRUE"}, {"Password", "code-<group>"}});
    doc_->Results = Dict({{"group", "RANDOM=7"}});
    section_->AccessAllowed();
    // "RANDOM=7" fills "<group>", so the hook receives "code-7".
    EXPECT_EQ(asked.last().password, Q("code-7"));
}

// With no hook a protected section stays closed even with an empty password, and nothing is
// reported.
TEST_F(SectionPassword, WithoutAPromptAProtectedSectionStaysClosed) {
    DocumentHooks::SetPasswordCheck(nullptr);
    Set({{"SectionName", "Intro"}, {"PasswordRequired", "TRUE"}, {"Password", ""}});
    EXPECT_FALSE(section_->AccessAllowed());
    Set({{"SectionName", "Intro"}, {"PasswordRequired", "FALSE"}});
    EXPECT_TRUE(section_->AccessAllowed());
    EXPECT_EQ(TakeMessages(), QStringList());
}

// ---- description and outline

TEST_F(SectionBehaviour, DescriptionSummarisesTheInclusionRule) {
    // Description is IncludeOrSkip, then " UNLESS " and the condition rows joined by " OR " when
    // OneOrAll is "One" and " AND " otherwise, an empty value included. With no conditions only
    // the first word remains; with no IncludeOrSkip the text starts with " UNLESS".
    const struct {
        const char* includeOrSkip; // nullptr: absent
        const char* oneOrAll;
        const char* conditions;
        const char* expected;
    } cases[] = {
        {"Include", "One", "", "Include"},
        {"Skip", "All", "", "Skip"},
        {nullptr, nullptr, "", ""},
        {"Include", "One", "age|<|18;consent|=|no", "Include UNLESS age < 18 OR consent = no"},
        {"Skip", "All", "age|<|18;consent|=|no", "Skip UNLESS age < 18 AND consent = no"},
        {"Include", "", "a|=|1;b|!=|x", "Include UNLESS a = 1 AND b != x"},
        {"Include", "one", "colour|=|red,green", "Include UNLESS colour = red,green"},
        {nullptr, "One", "a|>|1", " UNLESS a > 1"},
    };
    for (const auto& c : cases) {
        DictionaryPtr d = Dict({{"SectionName", "S"}, {"Conditions", ""}});
        d->SetValue(Q("Conditions"), Rows(c.conditions));
        if (c.includeOrSkip) d->SetValue(Q("IncludeOrSkip"), Q(c.includeOrSkip));
        if (c.oneOrAll) d->SetValue(Q("OneOrAll"), Q(c.oneOrAll));
        // Description is rebuilt only here, in FromDictionary.
        section_->FromDictionary(d);
        EXPECT_EQ(section_->Description, Q(c.expected)) << c.expected;
    }
    // A cache: changing a setting alone leaves it until the next rebuild.
    section_->GetSettings()->SetValue(Q("IncludeOrSkip"), Q("Include"));
    EXPECT_EQ(section_->Description, Q(" UNLESS a > 1"));
    // GetDescription rebuilds the cache from the settings now stored.
    section_->GetDescription();
    EXPECT_EQ(section_->Description, Q("Include UNLESS a > 1"));
}

// Expand and Collapse store "TRUE" or "FALSE" under "disclosed" without setting Dirty.
TEST_F(SectionBehaviour, DisclosureLivesInTheSettingAndDoesNotDirtyTheDocument) {
    EXPECT_FALSE(section_->IsDisclosed());
    section_->Expand();
    EXPECT_TRUE(section_->IsDisclosed());
    EXPECT_EQ(Setting("disclosed"), Q("TRUE"));
    section_->Collapse();
    EXPECT_FALSE(section_->IsDisclosed());
    EXPECT_EQ(Setting("disclosed"), Q("FALSE"));
    EXPECT_FALSE(doc_->Dirty);
}

// ---- editing

TEST_F(SectionBehaviour, EditRunsTheSectionDialogOnTheSectionsOwnSettings) {
    // Edit runs "wndSection" on the section's own dictionary. Cancelling returns false and changes
    // nothing. Saving rebuilds Title and Description, sets Dirty and keeps keys the dialog did not
    // touch, such as "Extra".
    Set({{"SectionName", "Intro"}, {"IncludeOrSkip", "Include"}, {"Extra", "kept"}});
    FakeDialogRunner runner;

    runner.Cancel();
    EXPECT_FALSE(section_->Edit());
    ASSERT_EQ(runner.calls.size(), 1);
    EXPECT_EQ(runner.calls[0].windowClass, Q("wndSection"));
    EXPECT_EQ(runner.calls[0].settings, section_->GetSettings()); // the very dictionary, not a copy
    EXPECT_EQ(runner.calls[0].doc, doc_.get());
    EXPECT_EQ(section_->Title, Q("Intro"));
    EXPECT_FALSE(doc_->Dirty);

    runner.Save({{"SectionName", "Outro"}, {"IncludeOrSkip", "Skip"}, {"OneOrAll", "One"},
                 {"Conditions", Rows("q|=|1")}, {"CurrentTab", "2"}});
    EXPECT_TRUE(section_->Edit());
    EXPECT_EQ(section_->Title, Q("Outro"));
    EXPECT_EQ(section_->Description, Q("Skip UNLESS q = 1"));
    EXPECT_EQ(Setting("Extra"), Q("kept"));
    EXPECT_TRUE(doc_->Dirty);
}

// EditTiming stores "1" and EditConditions "0" under "CurrentTab" before the dialog runs; the
// value stays after a cancel, so a plain Edit then opens on that tab. None of this sets Dirty.
TEST_F(SectionBehaviour, EditConditionsAndEditTimingOpenTheirTabEvenWhenCancelled) {
    Set({{"SectionName", "Intro"}, {"CurrentTab", "3"}});
    FakeDialogRunner runner;
    runner.Cancel();
    EXPECT_FALSE(section_->EditTiming());
    EXPECT_EQ(runner.calls.last().seen.Lookup(Q("CurrentTab")), Q("1"));
    EXPECT_EQ(Setting("CurrentTab"), Q("1"));
    EXPECT_FALSE(section_->Edit()); // the next plain Edit opens on the timing tab
    EXPECT_EQ(runner.calls.last().seen.Lookup(Q("CurrentTab")), Q("1"));
    EXPECT_FALSE(section_->EditConditions());
    EXPECT_EQ(runner.calls.last().seen.Lookup(Q("CurrentTab")), Q("0"));
    EXPECT_FALSE(doc_->Dirty);

    runner.Save();
    EXPECT_TRUE(section_->EditTiming());
    EXPECT_TRUE(doc_->Dirty);
}

// With no dialog runner, Edit and EditConditions return false, show no message and leave Title and
// Dirty as they were.
TEST_F(SectionBehaviour, WithoutADialogEditShowsNothingAndChangesNothing) {
    DocumentHooks::SetSettingsDialogRunner(nullptr);
    Set({{"SectionName", "Intro"}});
    EXPECT_FALSE(section_->Edit());
    EXPECT_FALSE(section_->EditConditions());
    EXPECT_EQ(section_->Title, Q("Intro"));
    EXPECT_FALSE(doc_->Dirty);
    EXPECT_EQ(TakeMessages(), QStringList());
}

// The dialog's changes are already stored when the rebuild throws KeyNotFoundException for the
// removed "SectionName". The exception reaches the caller and Dirty stays clear.
TEST_F(SectionBehaviour, ACacheThatCannotBeRebuiltReachesTheCallerWithTheSettingsStored) {
    Set({{"SectionName", "Intro"}, {"IncludeOrSkip", "Include"}});
    FakeDialogRunner runner;
    // A saved dialog whose settings the caches cannot be built from.
    runner.Save({{"IncludeOrSkip", "Skip"}}, [](framework::Dictionary& d) { d.Remove(Q("SectionName")); });
    EXPECT_THROW(section_->Edit(), framework::KeyNotFoundException);
    EXPECT_EQ(Setting("IncludeOrSkip"), Q("Skip"));
    EXPECT_FALSE(doc_->Dirty);
}

// Two data rows after the "Word" row cannot give three draws without replacement, so
// InitIterations throws. Title and the stored settings are already updated, but Dirty stays clear.
TEST_F(SectionBehaviour, AnIterationOrderThatCannotBeDrawnFailsEditAfterTheSettingsAreStored) {
    Set({{"SectionName", "Words"}});
    FakeDialogRunner runner;
    const QString data = Q("Word") + QChar(5) + Q("cat") + QChar(5) + Q("dog");
    runner.Save({{"SectionName", "Words!"}, {"Iterate", "TRUE"}, {"IterationOrder", "Random without Replacement"},
                 {"NumberOfIterations", "3"}, {"IterationData", data}});
    try {
        section_->Edit();
        ADD_FAILURE() << "no exception";
    } catch (const framework::RuntimeException& e) {
        EXPECT_EQ(e.Message, Q("qSection.InitIterations failed. More iterations than data rows."));
    }
    EXPECT_EQ(Setting("NumberOfIterations"), Q("3"));
    EXPECT_EQ(section_->Title, Q("Words!"));
    EXPECT_FALSE(doc_->Dirty);
}

} // namespace
