#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "framework/Dictionary.h"

class qDoc;
class qItem;
using qItemPtr = std::shared_ptr<qItem>;
class qSection;
using qSectionPtr = std::shared_ptr<qSection>;

// A section of a questionnaire: its settings and its ordered items. The section
// belongs to MyDoc, which owns it; MyDoc does not belong to the section.
class qSection {
public:
    // A new section of doc (which must not be nil), named with the document's next
    // free "Section n" and focused alone. The caller puts it into doc->Sections.
    explicit qSection(qDoc* doc);
    // A section of doc about to take over settings read from a file: no name is
    // given and no focus changes (the loader sets the focus once at the end).
    struct ForLoading {};
    qSection(qDoc* doc, ForLoading);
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

    // ---- the questionnaire file ---------------------------------------------------
    QString AsString() const;
    void FromDictionary(const framework::DictionaryPtr& d);
    void FromString(const QString& s);

    // ---- settings, inclusion and access ---------------------------------------------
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
    void InitIterations();
    void RecordOrder();
    qint32 currentIterationRow() const;
    void setCurrentIterationRow(qint32 row);
    framework::DictionaryPtr iterationRow() const;

    // ---- structure edits ---------------------------------------------------------------
    qSectionPtr DeepClone(qDoc* doc) const;
    void DuplicateItem(qint32 i);
    qint32 MyIndex() const;

    // ---- HTML export ---------------------------------------------------------------------
    QString AsHTML();

protected:
    QList<qint32> IterationOrder;
    qint32 pCurrentIterationRow = 0;
    framework::DictionaryPtr pIterationRow;
    framework::DictionaryPtr Settings;

    friend class qDoc;
    friend class qItem;  // GetColumnName reads the iteration state
};
