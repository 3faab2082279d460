#pragma once

#include <QString>

#include <array>
#include <utility>
#include <vector>

#include "framework/Dictionary.h"
#include "framework/Report.h"

namespace framework {
class ListBoxContent;
}

// Text forms of settings dictionaries and list contents, and reading of settings.
namespace DictionaryUtils {

// ---- Settings-dictionary text ---------------------------------------------
// Each entry is written as key, BEL (7), value, LF (10); entries are separated by
// one more LF, so "k1 BEL v1 LF LF k2 BEL v2 LF". An empty dictionary is the
// empty text.

// The text of d, in the dictionary's enumeration order. The format has no
// escape, so BEL, LF and CR inside a key or value are written as a space. A nil
// d has no text: "Exception" / "DictionaryUtils DictionaryToString." is noted in
// report and the empty text returned. Saving never writes through it (see
// AppendDictionaryText).
QString DictionaryToString(const framework::DictionaryPtr& d, framework::Report& report);
// The same for a d that is there: a nil d throws NilObjectException.
QString DictionaryToString(const framework::DictionaryPtr& d);

// A new dictionary read from s, one entry a line: the key before the first BEL,
// the value up to the second BEL (text after it is dropped). A later line
// replaces an earlier one of the same key. Every empty line, such as the one
// after the last entry, gives the empty key with the empty value; the empty text
// gives an empty dictionary. Never fails. The dictionary refers to s (shared, not
// copied) until it is changed.
framework::DictionaryPtr StringToDictionary(const QString& s);
framework::DictionaryPtr StringToDictionary(QStringView s);
// The same for the stretch [at, at + length) of shared->text, for a reader of a
// large text holding many settings texts (a questionnaire file): the dictionary's
// entries are slices appended to shared->slices, and it refers to the text
// instead of holding copies until it is changed. A stretch outside the text
// gives an empty dictionary. shared->text must not change while such
// dictionaries live.
framework::DictionaryPtr StringToDictionary(const std::shared_ptr<framework::SharedDictionaryText>& shared, qsizetype at,
                                            qsizetype length);
// The same for the settings text that begins at index at of shared->text and
// ends before the first CR after it (or at the end of the text): a record of a
// questionnaire file. *end receives the index of that CR (or the text's length).
// like, when given, is a dictionary whose keys the record is expected to repeat
// in the same order (the record of the same kind before it): it only saves work,
// and the entries read do not depend on it.
framework::DictionaryPtr ReadSettingsRecord(const std::shared_ptr<framework::SharedDictionaryText>& shared, qsizetype at,
                                            qsizetype* end, const framework::Dictionary* like = nullptr);

// ---- Settings read from a questionnaire file ------------------------------

// Where the dictionaries read by ReadSettingsInto keep their keys and values:
// texts of their own (chunks) shared by the dictionaries read one after the
// other, into which each key and value is copied, so that a dictionary holds
// slices rather than copies, and the file's text itself is not kept. A key met
// before in the chunk, and a value the record of the same kind before holds in
// the same place under the same key ("TRUE", an item's kind, a list of
// options repeated from item to item), are kept once.
class SettingsStore {
public:
    enum class Kind { Document, Section, Item };
    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    // Gives back what the last chunk does not use; done by the destructor too.
    void Finish();

private:
    friend framework::DictionaryPtr ReadSettingsInto(SettingsStore& store, Kind kind, QStringView body);
    using Slice = framework::SharedDictionaryText::Slice;
    struct Last {
        framework::DictionaryPtr dictionary;  // the record read before of a kind
        const framework::SharedDictionaryText* chunk = nullptr;
        qint32 first = 0, count = 0;
    };
    // A chunk with room for characters more and entries more.
    void MakeRoom(qsizetype characters, size_t entries);
    // The index of a key kept in the chunk's text, or -1; AddKey remembers one.
    qint32 FindKey(QStringView text, QStringView key) const;
    qint32 AddKey(qint32 at, qsizetype length);

    std::shared_ptr<framework::SharedDictionaryText> chunk_;
    std::vector<std::pair<qint32, qint32>> keys_;  // the chunk's keys: index, length
    std::array<Last, 3> last_;
    std::vector<Slice> read_;  // the record being read
};

// A new dictionary read from the settings text body as StringToDictionary reads
// it (body holds no CR: it is the body of a record of a questionnaire file),
// its keys and values kept in store. kind is the kind of the record: records
// of a kind mostly repeat the keys and many values of the one before.
framework::DictionaryPtr ReadSettingsInto(SettingsStore& store, SettingsStore::Kind kind, QStringView body);

// Appends the text DictionaryToString gives for d to out; for writers that build
// one large text. A nil d throws NilObjectException and reports nothing, so that
// the writer's operation fails (a save that cannot write a record fails) and says why.
void AppendDictionaryText(QString& out, const framework::DictionaryPtr& d);
// The length of the text DictionaryToString gives for d (0 for nil), without
// building it; for writers that reserve room first.
qsizetype DictionaryTextLength(const framework::Dictionary* d);

// The value stored under key passed through MediaUtils::DecodeString, or "" when
// d holds no such key. A nil d throws NilObjectException.
QString GetValueSafely(const framework::DictionaryPtr& d, const QString& key);

// Whether d holds key and its stored value (not decoded) equals value, letter
// case ignored ("TRUE" matches "true"). A nil d throws NilObjectException.
bool MatchDictValue(const framework::DictionaryPtr& d, const QString& key, const QString& value);

// ---- Table text -------------------------------------------------------------
// Rows are separated by chr(5), cells within a row by chr(4); nothing is
// escaped. A list that saves its headings writes them as the first row. Rows
// and columns count from 1 in the text.

// The table text of lb: its headings when it saves them, then every row with one
// cell per column, each row followed by the cells it keeps past the list's
// columns. A nil lb throws NilObjectException.
QString ListBoxToString(const framework::ListBoxContent* lb);

// Replaces the rows of lb (and its headings when it saves them) with those of s.
// A list with a variable column count first takes its column count from the
// first row of s (at most kMaxListColumns). Missing cells stay empty; cells past
// the list's columns are kept with their row (ListBoxContent::Surplus), so that
// ListBoxToString writes the table back whole. A nil lb throws NilObjectException.
void StringToListBox(const QString& s, framework::ListBoxContent* lb);

// The cell of s at 1-based row and column (a heading row is row 1); "" for a row
// or column outside the text.
QString ListBoxCell(const QString& s, qint32 row, qint32 col);

// The number of rows of s, a heading row included; 0 for the empty text.
qint32 ListBoxRowCount(const QString& s);

} // namespace DictionaryUtils
