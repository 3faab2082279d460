/*
 * Tests how TaggedPlayer reports playback, using the test media seam (TestMedia) or, when usable,
 * the real engine. Play and Stop reach the player only when the engine reports that playback
 * really started and stopped. The run window's CreateMovie sends its requests to the engine, and
 * RemoveControls closes the movie again. The two real-engine tests install RealMedia through
 * InstallRealMedia, skip when it cannot play, and put the test seams back at their end. The
 * fixture writes a placeholder clip.mov into the document's videos folder and describes it to the
 * seam as 320 x 240 with a length of 10000.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <memory>

#include "document/DocumentFolderFixture.h"
#include "document/MediaUtils.h"
#include "framework/MediaSeam.h"
#include "framework/TestSeams.h"
#include "support/ShownReport.h"
#include "support/WindowDriver.h"
#include "document/ItemKinds.h"
#include "document/qItem.h"
#include "document/qSection.h"
#include "runtime/RunDriver.h"
#include "runtime/RuntimeHooks.h"
#include "runtime/TaggedPlayer.h"
#include "runtime/wndQuestionnaire.h"

using framework::FolderItem;
using framework::TestMedia;
using testsupport::ShownReport;

namespace {

// A tagged player whose events are written down.
struct LoggedPlayer {
    // The player has no parent widget. Its Open, Play and Stop hooks each append their name to
    // log, in the order the player raises them.
    explicit LoggedPlayer(bool controller = false) : player(nullptr, controller) {
        player.Open = [this] { log << "Open"; };
        player.Play = [this] { log << "Play"; };
        player.Stop = [this] { log << "Stop"; };
    }
    TaggedPlayer player;
    QStringList log;
};

// Runs the event loop until done holds or the time is up.
bool WaitFor(const std::function<bool()>& done, int milliseconds) {
    // The loop handles events for up to 20 ms and then sleeps 5 ms, repeating until done holds. It
    // returns false only once the deadline has passed with done still false.
    const QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// Puts the real media engine behind the seam; when it cannot play here, puts the
// test seams back and tells why.
QString InstallRealMedia() {
    framework::MediaSeam::Install(std::make_unique<framework::RealMedia>());
    if (framework::MediaSeam::Get().MultimediaUsable()) return QString();
    const QString problem = framework::MediaSeam::Get().MultimediaProblem();
    framework::InstallTestSeams();
    // A null problem becomes a non-null empty string, so callers testing isNull still skip even
    // when the engine gives no reason.
    return problem.isNull() ? QStringLiteral("") : problem;
}

// The two-second movie examples/src/make_media.py makes.
FolderItem BallMovie() { return FolderItem(QStringLiteral(QUANDRIX_TEST_DATA "/../../framework/data/movies/ball.avi")); }

class MoviePlaybackTest : public documenttest::DocumentFolderTest {
protected:
    void SetUp() override {
        DocumentFolderTest::SetUp();
        doc = std::make_unique<qDoc>();
        clip = MediaUtils::MediaFolder(doc.get(), MediaUtils::kVideos, ShownReport()).Child(QStringLiteral("clip.mov"));
        WriteBytes(clip, "movie");
        // The 10000 is read back as a Duration of 10 in the run window test.
        TestMedia().DescribeMovie(clip, framework::MovieInfo{320, 240, 10000, true});
    }
    void TearDown() override {
        doc.reset();
        // The document is released before the runtime hooks are reset.
        RuntimeHooks::Reset();
        DocumentFolderTest::TearDown();
    }

    std::unique_ptr<qDoc> doc;
    FolderItem clip;
};

TEST_F(MoviePlaybackTest, PlayAndStopComeWhenTheEngineReallyStartsAndStops) {
    enum class Do { Start, Stop, EngineStarts, EnginePauses, EngineEnds, EngineFails };
    struct Case {
        const char* name;
        QList<Do> steps;
        QStringList events;
    };
    const Case cases[] = {
        {"asked only", {Do::Start}, {}},
        {"started, then at its end", {Do::Start, Do::EngineStarts, Do::EngineEnds}, {"Play", "Stop"}},
        {"stopped halfway", {Do::Start, Do::EngineStarts, Do::Stop, Do::EnginePauses}, {"Play", "Stop"}},
        {"the engine stops of itself", {Do::Start, Do::EngineStarts, Do::EnginePauses}, {"Play", "Stop"}},
        {"the engine fails while it plays", {Do::Start, Do::EngineStarts, Do::EngineFails}, {"Play", "Stop"}},
        {"the engine fails before it starts", {Do::Start, Do::EngineFails, Do::EngineStarts}, {}},
        {"an end without a start", {Do::EngineEnds}, {}},
    };
    // Prompt playback is off, so each engine event in a case comes only from its Engine steps.
    TestMedia().SetPromptPlayback(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoggedPlayer logged;
        logged.player.SetMovieFile(clip);
        // Each case starts from a fresh player whose clip the engine has already reported as
        // opened.
        TestMedia().ReportOpened(clip);
        for (Do step : c.steps) {
            switch (step) {
            case Do::Start: logged.player.StartPlaying(); break;
            case Do::Stop: logged.player.StopPlaying(); break;
            case Do::EngineStarts: TestMedia().ReportStarted(clip); break;
            case Do::EnginePauses: TestMedia().ReportPaused(clip); break;
            case Do::EngineEnds: TestMedia().ReportEnded(clip); break;
            case Do::EngineFails: TestMedia().ReportFailure(clip, QStringLiteral("broken")); break;
            }
        }
        // A failure before the engine starts means any later start report raises nothing, and an
        // end with no start raises nothing. Stopping halfway raises Stop only once the engine
        // reports the pause.
        EXPECT_EQ(logged.log, c.events);
    }
}

TEST_F(MoviePlaybackTest, TheRunWindowsMoviesReachTheEngineAndGoWithTheirPage) {
    auto window = std::make_unique<wndQuestionnaire>(true);
    window->AttachDoc(doc.get());
    auto item = std::make_shared<qItem>(doc->Sections.first().get());
    item->GetSettings()->SetValue("video", "clip.mov");
    item->GetSettings()->SetValue("PlayAuto", "TRUE");
    item->GetSettings()->SetValue("Loop", "TRUE");
    auto* player = dynamic_cast<TaggedPlayer*>(window->CreateMovie(item, 100, 588));
    ASSERT_NE(player, nullptr);
    // Started while the page is built: the engine plays it at once.
    EXPECT_TRUE(player->Playing());
    EXPECT_DOUBLE_EQ(player->Duration(), 10);
    // Autoplay and Loop send open, loop on and play, in that order, while the page is built.
    EXPECT_EQ(TestMedia().PlaybackRequests(), QStringList({"clip.mov: open", "clip.mov: loop on", "clip.mov: play"}));
    window->RemoveControls();
    EXPECT_EQ(TestMedia().PlaybackRequests().last(), "clip.mov: close");
    EXPECT_EQ(TestMedia().Playbacks(), 0);
    // The templates of the run window never reach the engine.
    window.reset();
    EXPECT_EQ(TestMedia().Playbacks(), 0);
}

// The real engine plays the two-second movie that examples/src/make_media.py
// makes; Play comes when it starts and Stop at its end.
TEST_F(MoviePlaybackTest, ARealMovieRaisesPlayThenStopAtItsEnd) {
    const QString problem = InstallRealMedia();
    if (!problem.isNull()) GTEST_SKIP() << "the media engine is not usable here: " << problem.toStdString();
    const FolderItem ball = BallMovie();
    ASSERT_TRUE(ball.IsFile());
    {
        LoggedPlayer logged;
        logged.player.resize(160, 136);
        logged.player.SetMovieFile(ball);
        logged.player.StartPlaying();
        EXPECT_TRUE(WaitFor([&] { return logged.log.size() >= 2 || logged.player.PlaybackFailed(); }, 15000));
        ASSERT_FALSE(logged.player.PlaybackFailed()) << logged.player.Problem().toStdString();
        EXPECT_EQ(logged.log, QStringList({"Play", "Stop"}));
        // Stop must have come near the end: the position is at least 95% of the duration.
        EXPECT_GE(logged.player.Position(), 0.95 * logged.player.Duration());
        EXPECT_GT(logged.player.Duration(), 0);
    }
    framework::InstallTestSeams();
}

// A page whose movie continues the section: played for real, its end moves the
// run on to the next page.
TEST_F(MoviePlaybackTest, ARealMovieThatContinuesTheSectionMovesTheRunOnWhenItEnds) {
    const QString problem = InstallRealMedia();
    if (!problem.isNull()) GTEST_SKIP() << "the media engine is not usable here: " << problem.toStdString();
    const FolderItem ball = BallMovie();
    ASSERT_TRUE(ball.IsFile());
    // The item names the movie relative to the document's videos folder, so the test movie is
    // copied there.
    WriteBytes(MediaUtils::MediaFolder(doc.get(), MediaUtils::kVideos, ShownReport()).Child(QStringLiteral("ball.avi")),
               ReadBytes(ball));
    doc->InsertSection(1, std::make_shared<qSection>(doc.get()));
    auto movie = std::make_shared<qItem>(doc->Sections[0].get());
    movie->ItemType = ItemKinds::Of(ItemKindIndex::Video).name;
    for (const auto& [key, value] : {std::pair<QString, QString>{"video", "ball.avi"}, {"PlayAuto", "TRUE"},
                                     {"ContinueOnComplete", "TRUE"}, {"Width", "160"}, {"Height", "120"}})
        movie->GetSettings()->SetValue(key, value);
    doc->Sections[0]->InsertItem(0, movie);

    bool movedOn = false;
    // The script runs with the run window that RunQuestionnaire opens, and it ends the run with
    // Done whether or not the section moved on.
    testsupport::ScriptWindow(QStringLiteral("wndQuestionnaire"), [&](testsupport::WindowDriver& d) {
        auto& run = static_cast<wndQuestionnaire&>(d.Window());
        // The run's clocks tick on virtual time while the movie plays in real time.
        movedOn = WaitFor(
            [&] {
                // Each poll advances virtual time by 100 ms, so the run's clocks keep pace while
                // the movie plays in real time.
                framework::TestClock().AdvanceMilliseconds(100);
                return run.Run().CurrentSection() == 1;
            },
            15000);
        run.Run().Done();
    });
    QuestionnaireUtils::RunQuestionnaire(*doc);
    EXPECT_TRUE(movedOn);
    framework::InstallTestSeams();
}

} // namespace
