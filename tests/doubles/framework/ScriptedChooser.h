#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "framework/ChooserSeam.h"

namespace framework {

// Records every request and answers from a queue of answers, each
// meant for one kind of chooser. A request with the queue empty, or whose next
// answer is meant for another kind, is a test failure and is answered as if the
// person had cancelled (the mismatched answer stays queued).
class ScriptedChooser : public ChooserSeam {
public:
    FolderItem SaveFolder(const QString& title, const QString& proposedName) override;
    FolderItem SelectFolder(const QString& title) override;
    FolderItem OpenFile(const QString& title, const QString& fileTypes) override;
    FolderItem SaveFile(const QString& title, const QString& proposedName, const QString& fileType) override;
    QString PopupMenu(const QString& title, const QStringList& entries, const QPoint& where) override;
    // The request's proposedName holds the starting colour as RRGGBB.
    bool SelectColor(const QString& prompt, QColor& color) override;

    // The next save-folder chooser answers with this place.
    void QueueFolder(const FolderItem& folder);
    // The next select-folder chooser answers with this folder.
    void QueueSelectedFolder(const FolderItem& folder);
    // The next open-file chooser answers with this file.
    void QueueOpenFile(const FolderItem& file);
    // The next save-file chooser answers with this file.
    void QueueSaveFile(const FolderItem& file);
    // The next pop-up menu answers with this entry; one that the menu does not
    // offer (or a separator) is a test failure and closes the menu without a choice.
    void QueuePopupChoice(const QString& entry);
    // The next colour chooser answers with this colour.
    void QueueColor(const QColor& color);
    // The next chooser of this kind is cancelled.
    void QueueCancel(ChooserKind kind);

    // Answers queued and not yet used, described for a test failure.
    QStringList QueuedAnswers() const;
    const QList<ChooserRequest>& Requests() const { return requests_; }
    void Clear();

private:
    struct Answer {
        ChooserKind kind;
        bool cancelled;
        FolderItem item;
        QString entry;
    };
    // The queued answer for a request of this kind, or nullptr after reporting a failure.
    const Answer* Next(const ChooserRequest& request);
    // The place or file of that answer; nil when it was cancelled or missing.
    FolderItem NextItem(const ChooserRequest& request);

    QList<Answer> answers_;
    QList<ChooserRequest> requests_;
    Answer current_{};
};

} // namespace framework
