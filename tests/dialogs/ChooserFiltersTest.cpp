// The files each open-file chooser of the editors offers: the author pushes the
// button, and the chooser is shown with filters that list what the media engine
// plays, what the picture reader reads and what the iteration import reads,
// and last every file.

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>

#include "ItemEditorFixture.h"
#include "framework/ChooserSeam.h"
#include "framework/TestSeams.h"
#include "shell/QDXFileTypes.h"
#include "support/WindowDriver.h"

using framework::ChooserKind;
using framework::TestChooser;
using testsupport::WindowDriver;

namespace {

class ChooserFilters : public itemeditortest::ItemEditorTest {
protected:
    // The name filters of the one open-file chooser shown so far, as its dialog
    // lists them.
    static QStringList Filters() {
        const QList<framework::ChooserRequest>& requests = TestChooser().Requests();
        EXPECT_EQ(requests.size(), 1);
        if (requests.size() != 1 || requests[0].kind != ChooserKind::OpenFile) return {};
        return QDXFileTypes::DialogFilter(requests[0].fileTypes).split(QStringLiteral(";;"));
    }
};

TEST_F(ChooserFilters, EachChooserOffersWhatItsFilesCanBeAndAllFiles) {
    struct Case {
        const char* chooser;
        std::function<void()> open; // pushes the chooser's button, as the author does
        QStringList offered;        // patterns of the filter the chooser starts with
    };
    const auto inItemEditor = [this](const char* kind, const char* button) {
        return [this, kind, button] {
            Create(QString::fromLatin1(kind), [button](WindowDriver& d) {
                d.Push(QString::fromLatin1(button));
                d.Push(QStringLiteral("btnDiscard"));
            });
        };
    };
    const auto inSectionEditor = [this](int tab, const char* button) {
        return [this, tab, button] {
            testsupport::ScriptWindow(QStringLiteral("wndSection"), [tab, button](WindowDriver& d) {
                d.Tab(QStringLiteral("tabPropertySet"), tab).Push(QString::fromLatin1(button));
                d.Push(QStringLiteral("btnDiscard"));
            });
            section->Edit();
        };
    };
    const QStringList movies = {"*.mov", "*.mp3", "*.wav", "*.mp4", "*.avi", "*.webm", "*.mkv", "*.ogg", "*.flac"};
    const QStringList pictures = {"*.jpg", "*.png", "*.bmp", "*.gif", "*.tif", "*.webp"};
    const Case cases[] = {
        {"video editor", inItemEditor("Video", "btnSelect"), movies},
        {"picture editor", inItemEditor("Picture", "btnSelect"), pictures},
        {"pick-image editor", inItemEditor("Pick Image Question", "btnAdd"), pictures},
        {"section background", inSectionEditor(3, "btnPicture"), pictures},
        {"iteration data", inSectionEditor(2, "btnLoadData"), {"*.txt", "*.tsv", "*.csv"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chooser);
        TestChooser().Clear();
        TestChooser().QueueCancel(ChooserKind::OpenFile);
        c.open();
        const QStringList filters = Filters();
        if (filters.isEmpty()) continue;
        // The first filter is the one the chooser starts with (the picture
        // choosers' first is "image/any").
        const QString first = filters.first();
        const QStringList patterns = first.mid(first.indexOf(QLatin1Char('(')) + 1).chopped(1).split(QLatin1Char(' '));
        for (const QString& pattern : c.offered) EXPECT_TRUE(patterns.contains(pattern)) << pattern.toStdString();
        EXPECT_EQ(filters.last(), QStringLiteral("All files (*)"));
    }
}

} // namespace
