#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "framework/FolderItem.h"

namespace framework {

// The kinds of standard chooser the program shows. Each has one function of
// ChooserSeam; kinds are added as the windows that need them arrive.
enum class ChooserKind { SaveFolder, SelectFolder, OpenFile };

// One chooser shown to the person at the computer.
struct ChooserRequest {
    ChooserKind kind = ChooserKind::SaveFolder;
    QString title;
    QString proposedName; // the name filled in beforehand (save choosers)
    QString fileTypes;    // the type names an open-file chooser is filtered with
};

// Every standard file, folder or colour chooser goes through the installed seam.
class ChooserSeam {
public:
    virtual ~ChooserSeam();

    // A place for a folder to save into, named by the person (an existing folder
    // of that name may lie there); nil when they cancel.
    virtual FolderItem SaveFolder(const QString& title, const QString& proposedName) = 0;
    // An existing folder chosen by the person; nil when they cancel.
    virtual FolderItem SelectFolder(const QString& title) = 0;
    // An existing file chosen by the person, offered among the files of the
    // registered file types named in fileTypes (names separated by ";", as
    // "image/any; image/png"; see FileTypes); nil when they cancel.
    virtual FolderItem OpenFile(const QString& title, const QString& fileTypes) = 0;

    // The installed seam; a RealChooser until another is installed.
    static ChooserSeam& Get();
    // Replaces the installed seam; nullptr installs a RealChooser.
    static void Install(std::unique_ptr<ChooserSeam> seam);
};

// The platform's standard dialogs.
class RealChooser : public ChooserSeam {
public:
    FolderItem SaveFolder(const QString& title, const QString& proposedName) override;
    FolderItem SelectFolder(const QString& title) override;
    FolderItem OpenFile(const QString& title, const QString& fileTypes) override;
};

// For tests: records every request and answers from a queue of answers, each
// meant for one kind of chooser. A request with the queue empty, or whose next
// answer is meant for another kind, is a test failure and is answered as if the
// person had cancelled (the mismatched answer stays queued).
class ScriptedChooser : public ChooserSeam {
public:
    FolderItem SaveFolder(const QString& title, const QString& proposedName) override;
    FolderItem SelectFolder(const QString& title) override;
    FolderItem OpenFile(const QString& title, const QString& fileTypes) override;

    // The next save-folder chooser answers with this place.
    void QueueFolder(const FolderItem& folder);
    // The next select-folder chooser answers with this folder.
    void QueueSelectedFolder(const FolderItem& folder);
    // The next open-file chooser answers with this file.
    void QueueOpenFile(const FolderItem& file);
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
    };
    // The queued answer for a request of this kind, or nullptr after reporting a failure.
    const Answer* Next(const ChooserRequest& request);

    QList<Answer> answers_;
    QList<ChooserRequest> requests_;
    Answer current_{};
};

} // namespace framework
