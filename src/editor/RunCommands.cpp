#include "editor/RunCommands.h"

#include <QList>
#include <QStringList>

#include "document/qDoc.h"
#include "editor/StructureList.h"
#include "framework/FolderItem.h"
#include "framework/WindowUtils.h"
#include "runtime/RunDriver.h"

const QString RunCommands::kTestData = QStringLiteral("Test Data");
const QString RunCommands::kData = QStringLiteral("Data");

namespace {

// The document folder; nil without a document (the viewer then says what went wrong).
framework::FolderItem DocumentFolder(const qDoc* doc) { return doc == nullptr ? framework::FolderItem() : doc->location; }

} // namespace

RunCommands::RunCommands(qDoc*& doc, const StructureList& list) : doc_(doc), list_(list) {}

void RunCommands::TestSection() {
    const int section = list_.CurrentSectionIndex();
    if (section < 0) {
        WindowUtils::ErrorMsg(QStringLiteral("No Section Selected"), QStringLiteral("You need to select a section to test."));
        return;
    }
    QuestionnaireUtils::DoQuestionnaire(doc_, section, true);
}

bool RunCommands::CanTestSection() const { return list_.IsSectionSelected(); }

void RunCommands::TestAll() { QuestionnaireUtils::DoQuestionnaire(doc_, -1, true); }

void RunCommands::RunQuestionnaire() { QuestionnaireUtils::DoQuestionnaire(doc_, -1, false); }

void RunCommands::ViewTestData() { QuestionnaireUtils::ViewData(DocumentFolder(doc_), kTestData, false); }

void RunCommands::ViewActualData() { QuestionnaireUtils::ViewData(DocumentFolder(doc_), kData, false); }

void RunCommands::ViewCompletedWebData() { QuestionnaireUtils::ViewData(DocumentFolder(doc_), kData, true); }

void RunCommands::ClearData() {
    if (doc_ == nullptr || doc_->location.IsNil()) return;
    const framework::FolderItem folder = doc_->location.Child(kTestData);
    // A link could lead to any folder on the disk: only a folder of the
    // document's own is emptied.
    if (folder.IsNil() || !folder.IsDirectory() || folder.IsLink()) return;
    // Nothing is asked: the test data go to the trash, whence they can be taken back.
    const QList<framework::FolderItem> entries = folder.Children();
    QStringList kept;
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        const framework::FolderItem& entry = entries[i];
        // A link holds no data: it goes itself, and what it leads to stays.
        const bool gone = entry.IsLink() ? entry.Delete() : entry.MoveToTrash();
        if (!gone) kept.prepend(entry.Name());
    }
    if (!kept.isEmpty())
        WindowUtils::ErrorMsg(QStringLiteral("Clear Test Data"),
                              QStringLiteral("These could not be moved to the trash:") + QChar(13) + kept.join(QChar(13)));
}
