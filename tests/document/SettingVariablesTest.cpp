/*
 * Checks InsertVariablesInString, which replaces each name between an opening and a closing
 * delimiter with a value from a dictionary, looked up without regard to case. A stored value gives
 * the part after its first "=", or nothing when it has no "=". A name not in the dictionary is
 * kept, or removed together with its delimiters, as the last argument says. Inserted values are
 * never scanned again, and the source text and the dictionary are left as they were.
 */
#include <gtest/gtest.h>

#include "document/StringUtilities.h"
#include "support/TestSupport.h"

namespace {

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// Each stored value has a part before its first "=", which is dropped on insertion. The entries
// cover a missing "=", an empty part before it, an "=" inside the value, an empty name, names with
// a space or a dot, and a value that itself looks like a reference.
framework::DictionaryPtr Results() {
    framework::DictionaryPtr d = framework::NewDictionary();
    d->SetValue("score", "Text=42");
    d->SetValue("eq", "Text=a=b");
    d->SetValue("noeq", "plain");
    d->SetValue("colour", "RANDOM=red");
    d->SetValue("x", "=1");
    d->SetValue("a", "Text=A");
    d->SetValue("b b", "Text=spaced");
    d->SetValue("", "Text=empty name");
    d->SetValue("nested", "Text=<score>");
    d->SetValue("row.Word", "Word=apple");
    return d;
}

// Uses "<" and ">" as delimiters, so HTML-like tags in a source are taken for references.
QString Insert(const char* source, bool removeUnresolved) {
    return StringUtilities::InsertVariablesInString(Q(source), Results(), "<", ">", removeUnresolved);
}

TEST(SettingVariables, ReplacesReferencesByTheValuePart) {
    // An opening with no closing after it stays as it is. A name runs from the last opening before
    // a closing, so in "<a<score>" only "<score>" is a reference, and closings without an opening
    // stay. An unknown name, such as " b " in "a < b > c", goes with both its delimiters when
    // removal is asked for, which leaves "a  c".
    const struct { const char* source; const char* kept; const char* removed; } cases[] = {
        // source, with unresolved references kept, with them removed
        {"", "", ""},
        {"no references", "no references", "no references"},
        {"Total: <score> points", "Total: 42 points", "Total: 42 points"},
        {"<eq>", "a=b", "a=b"},                        // everything after the first "="
        {"[<noeq>]", "[]", "[]"},
        {"<colour>", "red", "red"},
        {"<SCORE>", "42", "42"},                       // names match without regard to case
        {"<b>bold</b>", "<b>bold</b>", "bold"},
        {"3 < 5", "3 < 5", "3 < 5"},
        {"a < b > c", "a < b > c", "a  c"},
        {"<x> > y", "1 > y", "1 > y"},
        {"end <", "end <", "end <"},
        {"<", "<", "<"},
        {"<>", "empty name", "empty name"},
        {"<a><b>", "A<b>", "A"},
        {"<a<score>", "<a42", "<a42"},
        {"<nested>", "<score>", "<score>"},            // inserted values are not scanned again
        {"<b b>!", "spaced!", "spaced!"},
        {"<row.Word>s", "apples", "apples"},
        {"<a>>>", "A>>", "A>>"},
        {"<<a>", "<A", "<A"},
        {"<unknown", "<unknown", "<unknown"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Insert(c.source, false), Q(c.kept)) << c.source;
        EXPECT_EQ(Insert(c.source, true), Q(c.removed)) << c.source;
    }
}

// A null dictionary or an empty delimiter leaves the source whole, even when removal is asked for.
TEST(SettingVariables, WithoutDictionaryOrDelimiterTheSourceIsUnchanged) {
    EXPECT_EQ(StringUtilities::InsertVariablesInString("<score> <a>", nullptr, "<", ">", true), "<score> <a>");
    EXPECT_EQ(StringUtilities::InsertVariablesInString("<score>", Results(), "", ">", true), "<score>");
    EXPECT_EQ(StringUtilities::InsertVariablesInString("<score>", Results(), "<", "", true), "<score>");
}

TEST(SettingVariables, WorksWithLongerDelimitersAndLeavesItsArgumentsAlone) {
    const framework::DictionaryPtr d = Results();
    // The "{{" before " and " has no closing before the next opening, so it stays in both modes,
    // while "{{gone}}" is removed or kept as asked.
    const QString source = QStringLiteral("{{score}} and {{gone}}{{ and {{a}}");
    EXPECT_EQ(StringUtilities::InsertVariablesInString(source, d, "{{", "}}", true), "42 and {{ and A");
    EXPECT_EQ(StringUtilities::InsertVariablesInString(source, d, "{{", "}}", false), "42 and {{gone}}{{ and A");
    // The calls leave both the source string and the dictionary as they were.
    EXPECT_EQ(source, "{{score}} and {{gone}}{{ and {{a}}");
    EXPECT_EQ(*d, *Results());
}

} // namespace
