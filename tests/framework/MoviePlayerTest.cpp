/*
 * Tests MoviePlayer against a scripted media engine reached through TestMedia(). That engine
 * records each request the player sends (open, play, pause, seek, volume, close), and a test can
 * report positions, ends, frames and failures back to it. LoggingPlayer turns the player's start
 * and stop callbacks into lines of text, so each test can compare the order of events with the
 * requests sent. The fixture writes empty files into a temporary folder and describes them to the
 * scripted engine as movies. Two tests install the real engine and call InstallTestSeams
 * afterwards, so later tests run against the script again.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <sys/stat.h>

#include "framework/MediaSeam.h"
#include "framework/Movie.h"
#include "framework/MoviePlayer.h"
#include "framework/TestSeams.h"
#include "support/TestSupport.h"

using namespace framework;
using testsupport::FailureCapture;

namespace {

// A player that writes down what the engine reported, and may act on it.
class LoggingPlayer : public MoviePlayer {
public:
    // Passes no parent widget. The flag decides whether the player gets a controller strip.
    explicit LoggingPlayer(bool controller = false) : MoviePlayer(nullptr, controller) {}
    QStringList log;
    // Called after each stop has been logged. It may delete the player itself.
    std::function<void(LoggingPlayer&, bool atEnd)> onStop;

protected:
    // Logs the position in seconds when the engine reports the start, which shows where a restart
    // resumed, e.g. "started at 4".
    void PlaybackStarted() override { log << QStringLiteral("started at %1").arg(Position()); }
    void PlaybackStopped(bool atEnd) override {
        log << QStringLiteral("%1 at %2").arg(atEnd ? "ended" : "stopped").arg(Position());
        // Called last, because the callback may delete this player and nothing after it may touch
        // a member.
        if (onStop) onStop(*this, atEnd);
    }
};

class MoviePlayerTest : public testsupport::SeamTest {
protected:
    // A file of the folder that the scripted engine plays as a 10 s movie of 320 by 240.
    FolderItem Clip(const QString& name = QStringLiteral("clip.mov"),
                    std::optional<MovieInfo> info = MovieInfo{320, 240, 10000, true}) {
        // The file only has to exist, so it is opened for writing and left empty. What the engine
        // plays comes from the description alone.
        const FolderItem file(dir.filePath(name));
        QFile f(file.Path());
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // A nullopt description gives a movie that the engine cannot play.
        TestMedia().DescribeMovie(file, info);
        return file;
    }
    QTemporaryDir dir;
};

TEST_F(MoviePlayerTest, PlayingFollowsWhatTheEngineReports) {
    const FolderItem clip = Clip();
    LoggingPlayer player;
    player.SetMovieFile(clip);
    EXPECT_DOUBLE_EQ(player.Duration(), 10);
    EXPECT_FALSE(player.Playing());
    player.StartPlaying();
    EXPECT_TRUE(player.Playing());
    EXPECT_DOUBLE_EQ(player.Rate(), 1);
    // Positions are reported in milliseconds, so 4000 becomes 4 seconds.
    TestMedia().ReportPosition(clip, 4000);
    EXPECT_DOUBLE_EQ(player.Position(), 4);
    player.StopPlaying();
    EXPECT_FALSE(player.Playing());
    EXPECT_DOUBLE_EQ(player.Rate(), 0);
    player.StartPlaying();
    TestMedia().ReportEnded(clip);
    // At its end the movie stands at its length, whatever comes after.
    TestMedia().ReportPosition(clip, 0);
    EXPECT_DOUBLE_EQ(player.Position(), 10);
    EXPECT_FALSE(player.Playing());
    // Stopping and restarting keep the position, so the second start is logged at 4. The end is
    // logged at the movie's length.
    EXPECT_EQ(player.log, QStringList({"started at 0", "stopped at 4", "started at 4", "ended at 10"}));
    // Ending sends no request of its own, and the second play does not open the movie again.
    EXPECT_EQ(TestMedia().PlaybackRequests(),
              QStringList({"clip.mov: open", "clip.mov: play", "clip.mov: pause", "clip.mov: play"}));
}

TEST_F(MoviePlayerTest, AnEngineThatTakesItsTimeStartsTheMovieOnlyWhenItIsReady) {
    // From here the engine no longer answers requests at once. Each state change waits for a
    // Report call.
    TestMedia().SetPromptPlayback(false);
    const FolderItem clip = Clip();
    LoggingPlayer player;
    player.SetMovieFile(clip);
    player.StartPlaying();
    EXPECT_FALSE(player.Playing());
    EXPECT_TRUE(player.log.isEmpty());
    TestMedia().ReportOpened(clip);
    // Being opened is not the same as playing. Playing follows the engine's report of the start,
    // not the request for it.
    EXPECT_FALSE(player.Playing());
    TestMedia().ReportStarted(clip);
    EXPECT_TRUE(player.Playing());
    player.StopPlaying();
    EXPECT_TRUE(player.Playing());  // until the engine says it stopped
    TestMedia().ReportPaused(clip);
    EXPECT_EQ(player.log, QStringList({"started at 0", "stopped at 0"}));
}

TEST_F(MoviePlayerTest, ALoopingMovieStartsAgainAtItsEndAndNeverEnds) {
    const FolderItem clip = Clip();
    LoggingPlayer player;
    // Looping is set before any movie is loaded, which the engine records as a request with no
    // movie.
    player.SetLooping(true);
    player.SetMovieFile(clip);
    player.StartPlaying();
    TestMedia().ReportPosition(clip, 9900);
    TestMedia().ReportEnded(clip);
    EXPECT_TRUE(player.Playing());
    // The end is reported at 9.9 s. The position returns to 0 while playing goes on, and no stop
    // is logged.
    EXPECT_DOUBLE_EQ(player.Position(), 0);
    EXPECT_EQ(player.log, QStringList({"started at 0"}));
    EXPECT_EQ(TestMedia().PlaybackRequests(), QStringList({"(none): loop on", "clip.mov: open", "clip.mov: play"}));
}

TEST_F(MoviePlayerTest, AMovieThatCannotBePlayedLeavesTheTakeDarkAndStopsNothingElse) {
    const FolderItem broken = Clip(QStringLiteral("broken.mov"), std::nullopt);
    const FolderItem clip = Clip();
    LoggingPlayer bad;
    bad.SetMovieFile(broken);
    bad.StartPlaying();
    EXPECT_TRUE(bad.PlaybackFailed());
    EXPECT_EQ(bad.Problem(), "The movie cannot be played.");
    EXPECT_EQ(bad.MovieFile(), broken);  // the name is kept; it is only not played
    EXPECT_FALSE(bad.Playing());

    // Failing while it plays counts as a stop; asking again then does nothing.
    LoggingPlayer player;
    player.SetMovieFile(clip);
    player.StartPlaying();
    // A failure during play is logged as an ordinary stop, not an end, and its message becomes the
    // problem.
    TestMedia().ReportFailure(clip, QStringLiteral("Internal data stream error."));
    EXPECT_FALSE(player.Playing());
    EXPECT_EQ(player.Problem(), "Internal data stream error.");
    // Clearing the record isolates the second StartPlaying, which must send nothing.
    TestMedia().ClearPlaybackRequests();
    player.StartPlaying();
    EXPECT_TRUE(TestMedia().PlaybackRequests().isEmpty());
    EXPECT_EQ(player.log, QStringList({"started at 0", "stopped at 0"}));
    // Painting a failed player draws its dark place.
    EXPECT_FALSE(player.grab().isNull());

    // A movie no test described fails the test and is not played.
    const FolderItem stranger(dir.filePath(QStringLiteral("stranger.mov")));
    // Creates the file empty and gives it no description.
    QFile(stranger.Path()).open(QIODevice::WriteOnly);
    // Collects the test failure that the undescribed movie raises, so that its message can be
    // compared.
    FailureCapture failures;
    LoggingPlayer unknown;
    unknown.SetMovieFile(stranger);
    EXPECT_TRUE(unknown.PlaybackFailed());
    EXPECT_EQ(failures.Failures(), QStringList({QStringLiteral("Movie %1 played without a description").arg(stranger.Path())}));
}

TEST_F(MoviePlayerTest, OnlyARegularFileReachesTheEngine) {
    const QString fifo = dir.filePath(QStringLiteral("pipe.mov"));
    // Makes a named pipe readable and writable by the owner. If it cannot be made, the test stops
    // here.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    struct Case {
        const char* name;
        FolderItem file;
    };
    const Case cases[] = {
        {"named pipe", FolderItem(fifo)},
        {"missing file", FolderItem(dir.filePath(QStringLiteral("missing.mov")))},
        {"folder", FolderItem(dir.path())},
    };
    // Each case must fail before the engine gets involved: no playback holds a movie, and the
    // check after the loop finds no request at all.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoggingPlayer player;
        player.SetMovieFile(c.file);
        player.StartPlaying();
        EXPECT_TRUE(player.PlaybackFailed());
        EXPECT_FALSE(player.Playing());
        EXPECT_EQ(TestMedia().PlaybacksWithMovie(), 0);
    }
    EXPECT_TRUE(TestMedia().PlaybackRequests().isEmpty());
}

TEST_F(MoviePlayerTest, TakingTheMovieAwayEndsItsPlayingSilently) {
    const FolderItem clip = Clip();
    {
        LoggingPlayer player;
        player.SetMovieFile(clip);
        player.StartPlaying();
        // An empty FolderItem takes the movie away. Playing stops without a stop callback, the
        // engine is told to close, and a later end report for the old clip reaches nobody.
        player.SetMovieFile(FolderItem());
        EXPECT_FALSE(player.Playing());
        EXPECT_EQ(TestMedia().PlaybacksWithMovie(), 0);
        TestMedia().ReportEnded(clip);
        EXPECT_EQ(player.log, QStringList({"started at 0"}));
        EXPECT_EQ(TestMedia().PlaybackRequests().last(), "clip.mov: close");
    }
    // A player that goes away while it is told of the movie's end.
    auto* doomed = new LoggingPlayer;
    // The callback deletes the player from inside its own stop notice. The engine must then be
    // left with no playback.
    doomed->onStop = [](LoggingPlayer& self, bool) { delete &self; };
    doomed->SetMovieFile(clip);
    doomed->StartPlaying();
    TestMedia().ReportEnded(clip);
    EXPECT_EQ(TestMedia().Playbacks(), 0);
}

TEST_F(MoviePlayerTest, TheFirstPictureTellsAMovieItsSize) {
    // A size of 0 by 0 leaves the size unknown until a frame arrives. The 2000 ms length gives a
    // duration of 2 s.
    const FolderItem clip = Clip(QStringLiteral("sizeless.avi"), MovieInfo{0, 0, 2000, true});
    const Movie movie = Movie::Open(clip);
    ASSERT_FALSE(movie.IsNil());
    LoggingPlayer player;
    player.resize(200, 166);
    player.SetMovie(movie);
    EXPECT_DOUBLE_EQ(player.Duration(), 2);
    player.StartPlaying();
    // The first frame's size, 160 by 120, fills in both the player's frame size and the Movie's
    // natural size.
    TestMedia().ReportFrame(clip, QSize(160, 120));
    EXPECT_EQ(player.FrameSize(), QSize(160, 120));
    EXPECT_EQ(movie.NaturalWidth(), 160);
    EXPECT_EQ(movie.NaturalHeight(), 120);
    // A size the movie knew stays.
    movie.TakeNaturalSize(80, 60);
    EXPECT_EQ(movie.NaturalWidth(), 160);
    // The picture is drawn in proportion above the controller's strip.
    const QImage shown = player.grab().toImage();
    EXPECT_EQ(shown.pixelColor(100, 75), QColor(0x80, 0x80, 0x80));
}

// A run page places the item after a movie without a controller where the
// movie's pictures end (the strip kept for a controller is not counted), so
// that strip shows the page and the top of that item, never a dark band.
TEST_F(MoviePlayerTest, WithoutAControllerTheStripBelowThePicturesShowsWhatLiesUnderIt) {
    QWidget page;
    QPalette white = page.palette();
    white.setColor(QPalette::Window, Qt::white);
    page.setPalette(white);
    page.setAutoFillBackground(true);
    page.resize(400, 200);
    const FolderItem clip = Clip(QStringLiteral("ball.avi"), MovieInfo{160, 120, 2000, true});
    MoviePlayer bare(&page);
    MoviePlayer controlled(&page, true);
    // Both players are as tall as the picture plus a controller strip, so the bare player has a
    // strip with nothing in it.
    bare.setGeometry(0, 0, 160, 120 + MoviePlayer::kControllerHeight);
    controlled.setGeometry(200, 0, 160, 120 + MoviePlayer::kControllerHeight);
    for (MoviePlayer* player : {&bare, &controlled}) {
        player->SetMovie(Movie::Open(clip));
        player->StartPlaying();
    }
    TestMedia().ReportFrame(clip, QSize(160, 120));
    const QImage shot = page.grab().toImage();
    EXPECT_EQ(shot.pixelColor(80, 60), QColor(0x80, 0x80, 0x80)); // the picture
    // y 128 is 8 pixels into the bare player's strip, where the white page must show through.
    EXPECT_EQ(shot.pixelColor(80, 120 + 8), QColor(Qt::white));    // the strip below it
    // x 280 lies inside the controlled player, which starts at x 200, so its picture is drawn as
    // well.
    EXPECT_EQ(shot.pixelColor(280, 60), QColor(0x80, 0x80, 0x80));
}

TEST_F(MoviePlayerTest, TheControllerPlaysPausesMovesAndSetsTheVolume) {
    const FolderItem clip = Clip();
    LoggingPlayer plain;
    EXPECT_FALSE(plain.HasController());
    EXPECT_TRUE(plain.findChildren<QToolButton*>().isEmpty());

    LoggingPlayer player(true);
    player.resize(320, 256);
    player.show();
    ASSERT_TRUE(player.HasController());
    // The test takes the first slider found as the position slider and the second as the volume
    // slider.
    auto* button = player.findChild<QToolButton*>();
    const auto sliders = player.findChildren<QSlider*>();
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(sliders.size(), 2);
    EXPECT_FALSE(button->isEnabled());  // no movie yet
    player.SetMovieFile(clip);
    EXPECT_TRUE(button->isEnabled());
    // The button fills the height of a strip widget whose top is kControllerHeight above the
    // bottom of the 256-pixel player, so the controls sit in the bottom strip.
    EXPECT_EQ(button->geometry().bottom(), MoviePlayer::kControllerHeight - 1);
    EXPECT_EQ(button->parentWidget()->geometry().top(), 256 - MoviePlayer::kControllerHeight);
    // A single button toggles: the first click plays and the second pauses.
    button->click();
    EXPECT_TRUE(player.Playing());
    button->click();
    EXPECT_FALSE(player.Playing());
    QSlider* position = sliders[0];
    QSlider* volume = sliders[1];
    // The position slider counts milliseconds, 10000 for the 10 s movie, so position 2500 means
    // 2.5 s.
    EXPECT_EQ(position->maximum(), 10000);
    // Pressing, moving and releasing the slider sends a single seek of 2500, as the request list
    // shows.
    position->setSliderDown(true);
    position->setSliderPosition(2500);  // as if dragged
    position->setSliderDown(false);
    EXPECT_DOUBLE_EQ(player.Position(), 2.5);
    // Volume 50 becomes 0.5, both on the player and in the request sent.
    volume->setValue(50);
    EXPECT_DOUBLE_EQ(player.Volume(), 0.5);
    EXPECT_EQ(TestMedia().PlaybackRequests(),
              QStringList({"clip.mov: open", "clip.mov: play", "clip.mov: pause", "clip.mov: seek 2500",
                           "clip.mov: volume 0.5"}));
    EXPECT_EQ(player.log, QStringList({"started at 0", "stopped at 0"}));
}

TEST_F(MoviePlayerTest, AnEngineThatIsNotUsablePlaysNothing) {
    const FolderItem clip = Clip();
    // This real engine runs a shell that exits with status 3 at once, so its back end never
    // becomes usable.
    MediaSeam::Install(std::make_unique<RealMedia>(QStringLiteral("/bin/sh"), QStringList{"-c", "exit 3"}, 5000));
    LoggingPlayer player;
    player.SetMovieFile(clip);
    player.StartPlaying();
    EXPECT_TRUE(player.PlaybackFailed());
    EXPECT_EQ(player.Problem(), "The multimedia back end could not be loaded.");
    EXPECT_TRUE(player.log.isEmpty());
    // Puts the scripted engine back for the tests that follow.
    InstallTestSeams();
}

// The real engine plays a two-second Motion-JPEG movie (made by
// examples/src/make_media.py) to its end, offscreen.
TEST_F(MoviePlayerTest, TheRealEnginePlaysAShortMovieToItsEnd) {
    MediaSeam::Install(std::make_unique<RealMedia>());
    // Checked first, so a machine without media support skips the test rather than failing it. The
    // seams are restored before GTEST_SKIP leaves the test.
    if (!MediaSeam::Get().MultimediaUsable()) {
        const QString problem = MediaSeam::Get().MultimediaProblem();
        InstallTestSeams();
        GTEST_SKIP() << "the media engine is not usable here: " << problem.toStdString();
    }
    const FolderItem ball(testsupport::FixturePath(QStringLiteral("movies/ball.avi")));
    ASSERT_TRUE(ball.IsFile());
    {
        LoggingPlayer player;
        player.resize(160, 136);
        player.SetMovieFile(ball);
        player.StartPlaying();
        // Waits up to 15 s for both the start and end lines, or for a failure, whichever comes
        // first.
        EXPECT_TRUE(QTest::qWaitFor([&] { return player.log.size() >= 2 || player.PlaybackFailed(); }, 15000));
        ASSERT_FALSE(player.PlaybackFailed()) << player.Problem().toStdString();
        ASSERT_EQ(player.log.size(), 2) << player.log.join(", ").toStdString();
        EXPECT_EQ(player.log[0].left(8), "started ");
        EXPECT_EQ(player.log[1].left(6), "ended ");
        EXPECT_NEAR(player.Duration(), 2, 0.2);
        // At its end the position equals the duration, as it does with the scripted engine.
        EXPECT_DOUBLE_EQ(player.Position(), player.Duration());
        EXPECT_FALSE(player.Playing());
        EXPECT_EQ(player.FrameSize(), QSize(160, 120));
    }
    InstallTestSeams();
}

} // namespace
