#include "framework/ScriptedChooser.h"

#include "framework/TestFailure.h"

namespace framework {

namespace {

// Names a kind in failure messages and in QueuedAnswers; a value that none of the cases names
// falls through to chooser.
QString KindName(ChooserKind kind) {
    switch (kind) {
    case ChooserKind::SaveFolder: return QStringLiteral("save folder");
    case ChooserKind::SelectFolder: return QStringLiteral("select folder");
    case ChooserKind::OpenFile: return QStringLiteral("open file");
    case ChooserKind::PopupMenu: return QStringLiteral("pop-up menu");
    case ChooserKind::SaveFile: return QStringLiteral("save file");
    case ChooserKind::Color: return QStringLiteral("colour");
    }
    return QStringLiteral("chooser");
}

} // namespace

const ScriptedChooser::Answer* ScriptedChooser::Next(const ChooserRequest& request) {
    // Logged before any check, so failed requests also appear in Requests.
    requests_.append(request);
    if (answers_.isEmpty()) {
        ReportTestFailure(QStringLiteral("Unanswered %1 chooser \"%2\"").arg(KindName(request.kind), request.title));
        return nullptr;
    }
    if (answers_.first().kind != request.kind) {
        ReportTestFailure(QStringLiteral("The %1 chooser \"%2\" found an answer queued for a %3 chooser")
                              .arg(KindName(request.kind), request.title, KindName(answers_.first().kind)));
        return nullptr;
    }
    // The answer is copied into current_ and its address returned, so the pointer stays valid only
    // until the next request.
    current_ = answers_.takeFirst();
    return &current_;
}

FolderItem ScriptedChooser::NextItem(const ChooserRequest& request) {
    const Answer* answer = Next(request);
    return answer == nullptr || answer->cancelled ? FolderItem() : answer->item;
}

FolderItem ScriptedChooser::SaveFolder(const QString& title, const QString& proposedName) {
    return NextItem({ChooserKind::SaveFolder, title, proposedName, QString(), {}});
}

FolderItem ScriptedChooser::SelectFolder(const QString& title) {
    return NextItem({ChooserKind::SelectFolder, title, QString(), QString(), {}});
}

FolderItem ScriptedChooser::OpenFile(const QString& title, const QString& fileTypes) {
    return NextItem({ChooserKind::OpenFile, title, QString(), fileTypes, {}});
}

FolderItem ScriptedChooser::SaveFile(const QString& title, const QString& proposedName, const QString& fileType) {
    return NextItem({ChooserKind::SaveFile, title, proposedName, fileType, {}});
}

// The position argument is ignored; a cancelled or failed request returns an empty string.
QString ScriptedChooser::PopupMenu(const QString& title, const QStringList& entries, const QPoint&) {
    const Answer* answer = Next({ChooserKind::PopupMenu, title, QString(), QString(), entries});
    if (answer == nullptr || answer->cancelled) return QString();
    if (answer->entry == QLatin1String("-") || !entries.contains(answer->entry)) {
        ReportTestFailure(QStringLiteral("The pop-up menu \"%1\" offers no entry \"%2\"").arg(title, answer->entry));
        return QString();
    }
    return answer->entry;
}

bool ScriptedChooser::SelectColor(const QString& prompt, QColor& color) {
    // For example red 255, green 128 and blue 0 give FF8000.
    const QString start = QString::asprintf("%02X%02X%02X", color.red(), color.green(), color.blue());
    const Answer* answer = Next({ChooserKind::Color, prompt, start, QString(), {}});
    // On cancel or failure the colour is left as it was and false is returned.
    if (answer == nullptr || answer->cancelled) return false;
    color = QColor(answer->entry);
    return true;
}

void ScriptedChooser::QueueColor(const QColor& color) {
    // Stored as QColor::name, a #rrggbb text that SelectColor turns back into a colour.
    answers_.append({ChooserKind::Color, false, FolderItem(), color.name()});
}

void ScriptedChooser::QueuePopupChoice(const QString& entry) {
    answers_.append({ChooserKind::PopupMenu, false, FolderItem(), entry});
}

void ScriptedChooser::QueueOpenFile(const FolderItem& file) { answers_.append({ChooserKind::OpenFile, false, file, {}}); }

void ScriptedChooser::QueueSaveFile(const FolderItem& file) { answers_.append({ChooserKind::SaveFile, false, file, {}}); }

void ScriptedChooser::QueueSelectedFolder(const FolderItem& folder) {
    answers_.append({ChooserKind::SelectFolder, false, folder, {}});
}

void ScriptedChooser::QueueFolder(const FolderItem& folder) {
    answers_.append({ChooserKind::SaveFolder, false, folder, {}});
}

// A cancel answer carries no item or entry, so the chooser returns a nil item, an empty text or
// false.
void ScriptedChooser::QueueCancel(ChooserKind kind) { answers_.append({kind, true, FolderItem(), {}}); }

QStringList ScriptedChooser::QueuedAnswers() const {
    QStringList out;
    // Cancelled answers show cancel, menu and colour answers show their entry, and the others show
    // the item's path, or nothing for a nil item; a queued cancel for an open-file chooser reads
    // open file: cancel.
    for (const Answer& answer : answers_)
        out.append(KindName(answer.kind) + QStringLiteral(": ")
                   + (answer.cancelled                        ? QStringLiteral("cancel")
                      : answer.kind == ChooserKind::PopupMenu || answer.kind == ChooserKind::Color ? answer.entry
                      : answer.item.IsNil()                   ? QString()
                                                              : answer.item.Path()));
    return out;
}

// Drops unused answers and the request log; the last answer taken stays in current_.
void ScriptedChooser::Clear() {
    answers_.clear();
    requests_.clear();
}

} // namespace framework
