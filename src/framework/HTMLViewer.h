#pragma once

#include <QTextBrowser>
#include <QUrl>
#include <QVariant>

#include "framework/Control.h"
#include "framework/FolderItem.h"

namespace framework {

// A read-only viewer of an HTML text. The text's relative addresses ("Images/cat.jpg")
// resolve against a base folder. It runs no scripts and reaches no network; a
// clicked link navigates nowhere and opens nothing.
//
// A questionnaire folder may come from someone else, so a picture or style sheet
// the text names is read only when it is a regular file inside the base folder,
// also once symbolic links are followed, and no larger than kMaxResourceBytes.
// Anything else (a path leading out, a link out of the folder, a folder, a
// named pipe, a device, another scheme) loads as nothing.
class HTMLViewer : public QTextBrowser, public Control {
public:
    static constexpr qint64 kMaxResourceBytes = qint64(64) * 1024 * 1024;

    explicit HTMLViewer(QWidget* parent);

    QWidget* Widget() override { return this; }

    // Shows html with baseFolder as its base; a nil folder lets the text load nothing.
    void LoadHTML(const QString& html, const FolderItem& baseFolder);
    const FolderItem& BaseFolder() const { return base_; }

    // The Edit menu's commands, on the viewer's text. The text cannot be edited:
    // cut copies nothing away, and clear and paste leave it as it is.
    void EditClear();
    void EditCopy();
    void EditCut();
    void EditPaste();
    void EditSelectAll();

    QVariant loadResource(int type, const QUrl& name) override;

private:
    FolderItem base_;
};

} // namespace framework
