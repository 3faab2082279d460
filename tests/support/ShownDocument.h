#pragma once

// The document's loading, saving and undo steps called as the editor's entry
// points call them: the questions asked with the program's dialogs, and what
// each operation reports shown as it returns. For the tests that reach the
// document directly and look at what the author is told.

#include <QByteArray>
#include <QString>
#include <memory>

#include "document/qDoc.h"
#include "framework/FolderItem.h"
#include "support/ShownReport.h"

namespace testsupport::shown {

inline std::unique_ptr<qDoc> NewDocument() { return std::make_unique<qDoc>(ShownReport()); }

inline std::unique_ptr<qDoc> Open(const framework::FolderItem& folder,
                                  qDoc::Opening opening = qDoc::Opening::ForEditing) {
    return std::make_unique<qDoc>(folder, ShownReport(), opening);
}

inline bool Save(qDoc& doc) {
    ShownReport told;
    return doc.Save(told.Confirming(), told);
}

inline bool SaveAs(qDoc& doc) { return doc.SaveAs(ShownReport()); }

inline void UndoSave(qDoc& doc) { doc.UndoSave(ShownReport()); }

inline void Undo(qDoc& doc) { doc.Undo(ShownReport()); }

inline void UndoRedo(qDoc& doc) { doc.UndoRedo(ShownReport()); }

inline bool LoadFromBytes(qDoc& doc, const QByteArray& bytes, const QString& fileName) {
    return doc.LoadFromBytes(bytes, fileName, ShownReport());
}

inline void LoadFromFile(qDoc& doc, const framework::FolderItem& file) { doc.LoadFromFile(file, ShownReport()); }

} // namespace testsupport::shown
