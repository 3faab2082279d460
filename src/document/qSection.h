#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "framework/Dictionary.h"
#include "framework/Report.h"

class qDoc;
class qItem;
using qItemPtr = std::shared_ptr<qItem>;
class qSection;
using qSectionPtr = std::shared_ptr<qSection>;

// A section of a questionnaire: its settings and its ordered items. The section
// belongs to MyDoc, which owns it; MyDoc does not belong to the section. MyDoc is
// set when the document inserts the section and nil once it is taken out, or
// when the document ends first; a detached copy (DeepClone without a document,
// as the clipboard holds) has none. The section owns its items the same way:
// inserting sets their MySection, taking them out (or the section's end) clears it.
class qSection {
public:
    // A new section of doc (which must not be nil), named with the document's next
    // free "Section n" and focused alone. The caller puts it into doc->Sections.
    explicit qSection(qDoc* doc);
    // A section of doc about to take over settings read from a file: no name is
    // given and no focus changes (the loader sets the focus once at the end).
    struct ForLoading {};
    qSection(qDoc* doc, ForLoading);
    // Forgets the items' reference to it.
    ~qSection();
    qSection(const qSection&) = delete;
    qSection& operator=(const qSection&) = delete;

    // ---- fields -----------------------------------------------------------------
    QString Description;
    bool Focus = false;
    QList<qItemPtr> Items;
    qDoc* MyDoc = nullptr;
    QString Title;

    // The settings dictionary (shared, never nil once constructed).
    const framework::DictionaryPtr& GetSettings() const { return Settings; }
    // The settings hold the key a record of the questionnaire file needs, as
    // the last FromDictionary found, and have not changed since (a shared
    // dictionary does not change: it stops being shared).
    bool SettingsKnownWhole() const {
        return Settings && Settings.get() == settingsTakenWhole && Settings->IsShared();
    }

    // ---- the questionnaire file ---------------------------------------------------
    QString AsString() const;
    void FromDictionary(const framework::DictionaryPtr& d);
    void FromString(const QString& s);

    // ---- settings, inclusion and access ---------------------------------------------
    // Whether the participant may enter the section: true when it asks for no
    // password, else what ask answers, given the section's message, its
    // password and 5 tries. Without ask a protected section stays closed.
    using PasswordAsker = std::function<bool(const QString& message, const QString& password, int tries)>;
    bool AccessAllowed(const PasswordAsker& ask);
    // The same, asked through the password prompt the windows installed.
    bool AccessAllowed();
    void Collapse();
    bool Edit();
    bool EditConditions();
    bool EditTiming();
    void Expand();
    void GetDescription();
    QString GetSetting(const QString& key);
    bool Include(const framework::DictionaryPtr& results);
    bool IsDisclosed() const;

    // ---- iterations -----------------------------------------------------------------
    // A section whose "Iterate" is "TRUE" repeats once per entry of its iteration
    // order; each entry names a data row of "IterationData" (a table whose first row
    // holds the column headings), counted from 0.
    //
    // Builds the order from the settings; does nothing when the section does not
    // iterate. Throws RuntimeException (the order then stays empty) when the count
    // cannot be served: more iterations than data rows in order, in reverse order or
    // at random without replacement, no data rows to draw from, or more than
    // kMaxIterations.
    void InitIterations();
    // Draws the order afresh for a run that is starting, with the run's results
    // at hand: as InitIterations, except that a count that cannot be served
    // (IterationProblem) leaves the order empty instead of throwing.
    void DrawIterationOrder();
    // Stores "=" and the order ("=2,0,1") in the document's results under the
    // section's "IterationOrderColumn"; only while the section iterates and a run
    // has results.
    void RecordOrder();
    // The data row of the iteration last selected.
    qint32 currentIterationRow() const;
    // Selects iteration k (from 0): records the order, makes the data row of entry k
    // current and fills iterationRow with its cells under "row." and each heading.
    // Does nothing when the section does not iterate. Throws RuntimeException when
    // the order has no entry k or its row is not a data row.
    void setCurrentIterationRow(qint32 k);
    // The cells of the current row ("row.Word" -> "=apple"); nil before the
    // section's first iteration.
    framework::DictionaryPtr iterationRow() const;
    // Why this section's iteration count cannot be served with its data as they
    // stand ("" when it can, or when the section does not iterate). The run asks
    // every section before it starts, so that such a section ends the run before
    // the participant begins rather than in the middle. A count of 0 or below is not
    // reported here: it may still come from an answer given during the run.
    QString IterationProblem();
    static constexpr qint32 kMaxIterations = 100000;

    // ---- ownership of the items -------------------------------------------------------------
    // Puts item into Items at i (0 to the number of items) and makes this section
    // its MySection; TakeItem takes item i out and makes its MySection nil.
    // Outside those ranges, OutOfBoundsException and nothing changes.
    void InsertItem(qsizetype i, qItemPtr item);
    qItemPtr TakeItem(qsizetype i);

    // ---- structure edits ---------------------------------------------------------------
    // A copy of the section and its items made for doc (focused, not put into it),
    // or, with doc nil, a detached copy that refers to no document and changes
    // none: what the clipboard holds.
    // nil, with the failure noted in report, when it cannot be made; an item
    // that cannot be copied is noted and left out.
    qSectionPtr DeepClone(qDoc* doc, framework::Report& report) const;
    // A copy of item i before it, its column checked as qDoc::DuplicateSection's are.
    void DuplicateItem(qint32 i, const framework::Answerer& renameColumn, framework::Report& report);
    qint32 MyIndex() const;

    // ---- HTML export ---------------------------------------------------------------------
    // The page of the section; a template that cannot be had is noted in report.
    QString AsHTML(framework::Report& report);

protected:
    QList<qint32> IterationOrder;
    qint32 pCurrentIterationRow = 0;
    framework::DictionaryPtr pIterationRow;
    framework::DictionaryPtr Settings;

private:
    // The settings FromDictionary found the section's name in.
    const framework::Dictionary* settingsTakenWhole = nullptr;
    // A section of no document, for a detached copy.
    struct Detached {};
    explicit qSection(Detached);

    // An iteration setting with the run's answers filled in (never the cells of
    // the current row: those are what the settings define).
    QString IterationSetting(const QString& key);
    bool Iterates();

    friend class qDoc;
    friend class qItem;  // GetColumnName reads the iteration state
};
