#include "framework/ChooserSeam.h"
#include "framework/SeamSlot.h"

#include "framework/FileType.h"
#include "framework/ModalSeam.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMenu>

namespace framework {

// ---- ChooserSeam

ChooserSeam::~ChooserSeam() = default;

ChooserSeam& ChooserSeam::Get() { return SeamSlot<ChooserSeam, RealChooser>::Get(); }

void ChooserSeam::Install(std::unique_ptr<ChooserSeam> seam) { SeamSlot<ChooserSeam, RealChooser>::Install(std::move(seam)); }

// ---- RealChooser

// Each chooser hands the keyboard back to the window in front when it closes.

namespace {

// The file or folder the person chose in dialog; nil when they cancelled.
FolderItem Chosen(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted) return FolderItem();
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() || chosen.first().isEmpty() ? FolderItem() : FolderItem(chosen.first());
}

} // namespace

FolderItem RealChooser::SaveFolder(const QString& title, const QString& proposedName) {
    const KeepFrontWindow front;
    // A save dialog, so that the person can name a folder that does not exist yet.
    QFileDialog dialog(QApplication::activeWindow(), title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.selectFile(proposedName);
    return Chosen(dialog);
}

FolderItem RealChooser::SelectFolder(const QString& title) {
    const KeepFrontWindow front;
    QFileDialog dialog(QApplication::activeWindow(), title);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    return Chosen(dialog);
}

FolderItem RealChooser::OpenFile(const QString& title, const QString& fileTypes) {
    const KeepFrontWindow front;
    // One filter per type and one for all files; the first type's is chosen.
    QFileDialog dialog(QApplication::activeWindow(), title, QString(), FileTypes::DialogFilter(fileTypes));
    dialog.setFileMode(QFileDialog::ExistingFile);
    return Chosen(dialog);
}

FolderItem RealChooser::SaveFile(const QString& title, const QString& proposedName, const QString& fileType) {
    const KeepFrontWindow front;
    QFileDialog dialog(QApplication::activeWindow(), title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(FileTypes::DialogFilter(fileType));
    dialog.selectFile(proposedName);
    return Chosen(dialog);
}

QString RealChooser::PopupMenu(const QString& title, const QStringList& entries, const QPoint& where) {
    const KeepFrontWindow front;
    QMenu menu(title, QApplication::activeWindow());
    for (const QString& entry : entries) {
        if (entry == QLatin1String("-")) menu.addSeparator();
        else menu.addAction(entry);
    }
    const QAction* chosen = menu.exec(where);
    return chosen == nullptr ? QString() : chosen->text();
}

bool RealChooser::SelectColor(const QString& prompt, QColor& color) {
    const KeepFrontWindow front;
    QColorDialog dialog(QApplication::activeWindow());
    if (!prompt.isEmpty()) dialog.setWindowTitle(prompt);
    dialog.setCurrentColor(color);
    if (dialog.exec() != QDialog::Accepted) return false;
    const QColor chosen = dialog.selectedColor();
    if (!chosen.isValid()) return false;
    color = chosen;
    return true;
}

} // namespace framework
