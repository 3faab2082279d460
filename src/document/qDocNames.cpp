// Column and section names: finding items and sections by name, free default
// names, the check for column names used twice, and an item's column inside an
// iterating section.
//
// Names are compared without regard to case, as the results dictionary compares
// its keys: two columns that differ only in case would share one entry of the
// results and one column of the data file.

#include <QSet>

#include "document/qDoc.h"
#include "document/qItem.h"
#include "document/qSection.h"
#include "framework/Strings.h"

using framework::EqualsNoCase;
using framework::Str;

// ---- qDoc -----------------------------------------------------------------------------

qItemPtr qDoc::FindColumnName(const QString& name) {
    for (const qSectionPtr& section : Sections) {
        for (const qItemPtr& item : section->Items) {
            if (EqualsNoCase(item->ColumnName, name)) return item;
        }
    }
    return nullptr;
}

qSectionPtr qDoc::FindSectionName(const QString& name) {
    for (const qSectionPtr& section : Sections) {
        if (EqualsNoCase(section->Title, name)) return section;
    }
    return nullptr;
}

QString qDoc::UniqueColumnName() {
    for (qint64 n = 1;; ++n) {
        const QString name = QStringLiteral("Untitled ") + Str(n);
        if (!FindColumnName(name)) return name;
    }
}

QString qDoc::UniqueSectionName() {
    for (qint64 n = 1;; ++n) {
        const QString name = QStringLiteral("Section ") + Str(n);
        if (!FindSectionName(name)) return name;
    }
}

void qDoc::MakeColumnNamesUnique(const framework::Answerer& rename, framework::Report& report) {
    MakeColumnNamesUnique(QList<const qItem*>(), rename, report);
}

void qDoc::MakeColumnNamesUnique(const QList<const qItem*>& copies, const framework::Answerer& rename,
                                 framework::Report& report) {
    report.Catching("qDoc.MakeColumnNamesUnique.", [&] {
        // The order of the check: every item in document order, except that the
        // given copies come after all the others. Of the items that share a name the
        // first in this order keeps it; each later one is offered a new name.
        const QSet<const qItem*> copySet(copies.begin(), copies.end());
        QList<qItem*> order;
        QList<qItem*> copiesInOrder;
        for (const qSectionPtr& section : Sections)
            for (const qItemPtr& item : section->Items)
                (copySet.contains(item.get()) ? copiesInOrder : order).append(item.get());
        order += copiesInOrder;

        // The names of the items checked so far, as they stand after the check.
        QSet<QString> usedNames;
        usedNames.reserve(order.size());
        for (qItem* const checked : order) {
            qItem& item = *checked;
            if (!item.ColumnName.isEmpty() && usedNames.contains(item.ColumnName.toCaseFolded())) {
                const QString message = QStringLiteral("\"") + item.ColumnName +
                                        QStringLiteral("\" is used more than once as a column name. "
                                                       "Would you like to rename this item?");
                if (rename && rename(framework::Question{QStringLiteral("Rename Column"), message}))
                    item.SetColumnName(UniqueColumnName());
            }
            usedNames.insert(item.ColumnName.toCaseFolded());
        }
    });
}

// ---- qItem ----------------------------------------------------------------------------------

QString qItem::GetColumnName() {
    // Once its section has iterated (it has an iteration row), each data row gets a
    // column of its own. The row stays after the run, and so does the suffix.
    if (ColumnName.isEmpty() || MySection == nullptr || !MySection->pIterationRow) return ColumnName;
    return ColumnName + QStringLiteral("_") + Str(MySection->pCurrentIterationRow);
}

void qItem::SetColumnName(const QString& name) {
    ColumnName = name;
    Settings->SetValue(QStringLiteral("ColumnName"), name);
}
