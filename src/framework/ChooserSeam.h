#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <QString>
#include <memory>

#include "framework/FolderItem.h"

namespace framework {

// The kinds of standard chooser the program shows. Each has one function of
// ChooserSeam; kinds are added as the windows that need them arrive.
enum class ChooserKind { SaveFolder, SelectFolder, OpenFile, PopupMenu, Color, SaveFile };

// One chooser shown to the person at the computer.
struct ChooserRequest {
    ChooserKind kind = ChooserKind::SaveFolder;
    QString title;
    QString proposedName; // the name filled in beforehand (save choosers); a colour's RRGGBB
    QString fileTypes;    // the type names an open-file chooser is filtered with
    QStringList entries;  // a pop-up menu's entries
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
    // A file to save into, named by the person, of the registered file type
    // named by fileType (an existing file of that name may lie there); nil when
    // they cancel.
    virtual FolderItem SaveFile(const QString& title, const QString& proposedName, const QString& fileType) = 0;
    // The entry the person chose from a pop-up menu called title with these
    // entries (an entry "-" is a separator line), opened at a global position;
    // "" when they close it without a choice.
    virtual QString PopupMenu(const QString& title, const QStringList& entries, const QPoint& where) = 0;
    // The standard colour chooser, showing prompt and starting from color; true
    // with color set to the choice when the person confirms, false (color as it
    // was) when they cancel.
    virtual bool SelectColor(const QString& prompt, QColor& color) = 0;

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
    FolderItem SaveFile(const QString& title, const QString& proposedName, const QString& fileType) override;
    QString PopupMenu(const QString& title, const QStringList& entries, const QPoint& where) override;
    bool SelectColor(const QString& prompt, QColor& color) override;
};

} // namespace framework
