/*
 * Tests the media layer behind MediaSeam. RealMedia runs a child process to check whether the
 * multimedia engine is usable, and opens movies within a time limit. TestMedia, the seam SeamTest
 * installs, answers from descriptions that a test registers beforehand, at once or only when
 * AnswerWaitingMovies is called. Movie::Open turns the engine's answer into a Movie that is nil,
 * opened, or still opening and reports later through WhenOpened. Tests that install RealMedia call
 * InstallTestSeams afterwards so later tests see the test seam again. The chooser seam and the
 * FileTypes registry that builds dialog filters are covered last.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "framework/ChooserSeam.h"
#include "framework/FileType.h"
#include "framework/MediaSeam.h"
#include "framework/Movie.h"
#include "framework/MoviePlayer.h"
#include "framework/RuntimeException.h"
#include "framework/TestSeams.h"
#include "support/TestSupport.h"

using namespace framework;
using testsupport::FailureCapture;

namespace {

using MediaTest = testsupport::SeamTest;

TEST_F(MediaTest, TheRealCheckRunsInAChildAndAnswersOnce) {
    // The test program answers the check like the program itself (see TestMain).
    RealMedia real;
    // The check must agree with itself. The second call returns the same answer, and the problem
    // text is empty exactly when the engine is usable.
    const bool usable = real.MultimediaUsable();
    EXPECT_EQ(real.MultimediaProblem().isEmpty(), usable) << real.MultimediaProblem().toStdString();
    EXPECT_EQ(real.MultimediaUsable(), usable);
    // The skip comes only after the checks above, so they are asserted on every machine.
    if (!usable) GTEST_SKIP() << "the media engine is not usable here: " << real.MultimediaProblem().toStdString();
}

TEST_F(MediaTest, AChildThatCrashesHangsOrSaysNoMeansNotUsable) {
    struct Case {
        const char* script;
        const char* problem;
    };
    // Each case runs a shell script as the child. They are a SIGSEGV crash, a marked failure line
    // whose text becomes the problem, a plain non-zero exit, a "usable" line followed by exit
    // status 2 (so the exit status counts as well as the line), and a sleep far longer than the
    // limit, which is reported as no answer.
    const Case cases[] = {
        {"kill -SEGV $$", "The multimedia back end crashed while it was loaded."},
        {"echo 'QUANDRIX MULTIMEDIA: The plug-ins are missing.'; exit 1", "The plug-ins are missing."},
        {"exit 3", "The multimedia back end could not be loaded."},
        {"echo 'QUANDRIX MULTIMEDIA: usable'; exit 2", "The multimedia back end could not be loaded."},
        {"exec sleep 30", "The multimedia back end did not answer."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // The constructor takes the program, its arguments and a time limit in milliseconds. 1500
        // ms ends the sleeping case long before its 30 s are up.
        RealMedia media(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromLatin1(c.script)}, 1500);
        EXPECT_FALSE(media.MultimediaUsable());
        EXPECT_EQ(media.MultimediaProblem(), c.problem);
    }
    // A "usable" marker line with a zero exit status is the answer accepted as usable.
    RealMedia yes(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo 'QUANDRIX MULTIMEDIA: usable'")}, 5000);
    EXPECT_TRUE(yes.MultimediaUsable());
    // A program that cannot be started gets its own message, distinct from the messages for a
    // child that started and then failed.
    RealMedia missing(QStringLiteral("/no/such/program"), {}, 1500);
    EXPECT_FALSE(missing.MultimediaUsable());
    EXPECT_EQ(missing.MultimediaProblem(), "The multimedia back end could not be checked.");
}

TEST_F(MediaTest, TheTestSeamIsUsableUntilATestSaysOtherwise) {
    // SeamTest starts every test with a TestMedia that says usable and has an empty problem.
    // SetUsable changes both answers.
    EXPECT_TRUE(MediaSeam::Get().MultimediaUsable());
    EXPECT_EQ(MediaSeam::Get().MultimediaProblem(), "");
    TestMedia().SetUsable(false, QStringLiteral("No back end."));
    EXPECT_FALSE(MediaSeam::Get().MultimediaUsable());
    EXPECT_EQ(MediaSeam::Get().MultimediaProblem(), "No back end.");
    // Only the two MultimediaUsable calls are counted, not the MultimediaProblem ones.
    EXPECT_EQ(TestMedia().UsableQuestions(), 2);
}

TEST_F(MediaTest, AMovieIsWhatTheEngineReportedOfItsFile) {
    QTemporaryDir dir;
    const FolderItem clip(dir.filePath(QStringLiteral("clip.mov")));
    QFile file(clip.Path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("described, never read");
    file.close();
    // The file's bytes are never looked at. DescribeMovie tells TestMedia what to report for this
    // path: 640x480, 2500 ms, with video.
    TestMedia().DescribeMovie(clip, MovieInfo{640, 480, 2500, true});

    const Movie movie = Movie::Open(clip);
    ASSERT_FALSE(movie.IsNil());
    EXPECT_EQ(movie.File(), clip);
    EXPECT_EQ(movie.Url().toLocalFile(), clip.Path());
    EXPECT_EQ(movie.NaturalWidth(), 640);
    EXPECT_EQ(movie.NaturalHeight(), 480);
    EXPECT_TRUE(movie.HasVideo());
    // Duration is in seconds, so the 2500 ms described become 2.5.
    EXPECT_DOUBLE_EQ(movie.Duration(), 2.5);
    const Movie copy = movie;
    EXPECT_TRUE(copy == movie);

    // A description of nullopt makes the engine refuse the file, so Open gives a nil Movie. Asking
    // a nil Movie for a property throws NilObjectException.
    TestMedia().DescribeMovie(clip, std::nullopt);
    EXPECT_TRUE(Movie::Open(clip).IsNil());
    EXPECT_THROW(Movie().NaturalWidth(), NilObjectException);
}

TEST_F(MediaTest, FilesTheEngineCannotOpenGiveNoMovie) {
    QTemporaryDir dir;
    QFile text(dir.filePath(QStringLiteral("notes.mov")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("This is no movie.\n");
    text.close();
    TestMedia().DescribeMovie(FolderItem(text.fileName()), std::nullopt);
    EXPECT_TRUE(Movie::Open(FolderItem(text.fileName())).IsNil());
    // Neither a missing file nor a folder reaches the engine (no description needed).
    EXPECT_TRUE(Movie::Open(FolderItem(dir.filePath(QStringLiteral("missing.mov")))).IsNil());
    EXPECT_TRUE(Movie::Open(FolderItem(dir.path())).IsNil());
    // A default FolderItem names no file, so it also gives a nil Movie.
    EXPECT_TRUE(Movie::Open(FolderItem()).IsNil());
}

TEST_F(MediaTest, AMovieNoTestDescribedFailsTheTest) {
    QTemporaryDir dir;
    const FolderItem clip(dir.filePath(QStringLiteral("clip.mov")));
    QFile file(clip.Path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Opening a file that no test described is reported as a test failure. FailureCapture collects
    // that failure here, and the movie comes back nil.
    FailureCapture failures;
    EXPECT_TRUE(Movie::Open(clip).IsNil());
    EXPECT_EQ(failures.Failures(), QStringList({QStringLiteral("Movie %1 opened without a description").arg(clip.Path())}));
}

TEST_F(MediaTest, AnEngineThatAnswersLateGivesAnOpeningMovieThatIsToldLater) {
    QTemporaryDir dir;
    const FolderItem clip(dir.filePath(QStringLiteral("clip.mov")));
    const FolderItem broken(dir.filePath(QStringLiteral("broken.mov")));
    for (const FolderItem& item : {clip, broken}) {
        QFile file(item.Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // DescribeMovieLater holds the answer back until AnswerWaitingMovies. Open therefore returns a
    // non-nil Movie that is still opening, even for the file that will fail, and its width reads 0
    // meanwhile.
    TestMedia().DescribeMovieLater(clip, MovieInfo{320, 240, 1500, true});
    TestMedia().DescribeMovieLater(broken, std::nullopt);

    const Movie movie = Movie::Open(clip);
    const Movie bad = Movie::Open(broken);
    ASSERT_FALSE(movie.IsNil());
    ASSERT_FALSE(bad.IsNil());
    EXPECT_TRUE(movie.IsOpening());
    EXPECT_FALSE(movie.Failed());
    EXPECT_EQ(movie.NaturalWidth(), 0);
    EXPECT_EQ(movie.File(), clip);
    QStringList told;
    // Callbacks registered while a movie is opening wait for the engine. AnswerWaitingMovies
    // settles both movies and calls their callbacks, clip first, as the expected list shows.
    movie.WhenOpened([&](const Movie& m) { told << QStringLiteral("clip %1x%2").arg(m.NaturalWidth()).arg(m.NaturalHeight()); });
    bad.WhenOpened([&](const Movie& m) { told << QStringLiteral("broken failed=%1").arg(m.Failed()); });
    EXPECT_TRUE(told.isEmpty());
    EXPECT_EQ(TestMedia().WaitingMovies(), 2);

    TestMedia().AnswerWaitingMovies();
    EXPECT_EQ(told, QStringList({"clip 320x240", "broken failed=1"}));
    EXPECT_FALSE(movie.IsOpening());
    EXPECT_DOUBLE_EQ(movie.Duration(), 1.5);
    // A movie the engine refused stays non-nil but reports Failed, with a width of 0.
    EXPECT_TRUE(bad.Failed());
    EXPECT_EQ(bad.NaturalWidth(), 0);
    // Asked once the engine has answered, a caller is told at once.
    bool again = false;
    movie.WhenOpened([&](const Movie& m) { again = m == movie; });
    EXPECT_TRUE(again);
}

TEST_F(MediaTest, APlayerLetsGoOfAMovieTheEngineLaterCannotOpen) {
    QTemporaryDir dir;
    const FolderItem broken(dir.filePath(QStringLiteral("broken.mov")));
    const FolderItem good(dir.filePath(QStringLiteral("good.mov")));
    for (const FolderItem& item : {broken, good}) {
        QFile file(item.Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    TestMedia().DescribeMovieLater(broken, std::nullopt);
    TestMedia().DescribeMovieLater(good, MovieInfo{8, 8, 100, true});
    MoviePlayer player(nullptr);
    MoviePlayer other(nullptr);
    // Both players take the broken movie. player still holds it when the engine refuses, and lets
    // it go, which leaves a nil file.
    player.SetMovie(Movie::Open(broken));
    other.SetMovie(Movie::Open(broken));
    other.SetMovie(Movie::Open(good)); // replaced before the engine answered: kept
    EXPECT_EQ(player.MovieFile(), broken);
    TestMedia().AnswerWaitingMovies();
    EXPECT_TRUE(player.MovieFile().IsNil());
    EXPECT_EQ(other.MovieFile(), good);
    // Setting a default Movie clears the player.
    other.SetMovie(Movie());
    EXPECT_TRUE(other.MovieFile().IsNil());
}

TEST_F(MediaTest, TheRealEngineAnswersWithoutKeepingTheCallerWaiting) {
    QTemporaryDir dir;
    QFile text(dir.filePath(QStringLiteral("notes.mov")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("This is no movie.\n");
    text.close();
    // From here Movie::Open goes to the real engine. InstallTestSeams at the end puts the test
    // seam back.
    MediaSeam::Install(std::make_unique<RealMedia>());
    const Movie movie = Movie::Open(FolderItem(text.fileName()));
    // Either the engine said no within the short wait, or it says so later.
    if (!movie.IsNil()) {
        bool told = false;
        movie.WhenOpened([&](const Movie&) { told = true; });
        // The wait allows twice the engine's open timeout, so an answer that comes as late as the
        // timeout itself still counts.
        EXPECT_TRUE(QTest::qWaitFor([&] { return told; }, 2 * RealMedia::kOpenTimeoutMs));
        EXPECT_TRUE(movie.Failed());
    }
    // A missing file is answered at once.
    bool missing = false;
    // OpenMovie reports through a callback with an optional MovieInfo, empty for a refusal. For a
    // missing file the callback has already run when OpenMovie returns.
    MediaSeam::Get().OpenMovie(FolderItem(dir.filePath(QStringLiteral("missing.mov"))),
                               [&](std::optional<MovieInfo> info) { missing = !info; });
    EXPECT_TRUE(missing);
    InstallTestSeams();
}

// The engine tells the size of a movie in an AVI file only with its first
// picture: the movie is played unseen until that comes, which is at once even
// when the picture is to be shown only a minute in.
TEST_F(MediaTest, TheRealEngineTellsAMoviesSizeFromItsFirstPicture) {
    MediaSeam::Install(std::make_unique<RealMedia>());
    if (!MediaSeam::Get().MultimediaUsable()) {
        const QString problem = MediaSeam::Get().MultimediaProblem();
        // The test seams go back before the skip, because GTEST_SKIP returns from the test and the
        // call at its end would not run.
        InstallTestSeams();
        GTEST_SKIP() << "the media engine is not usable here: " << problem.toStdString();
    }
    struct Case {
        const char* file; // see data/movies
        int width, height;
        double seconds;
    };
    // Both files are 160x120. The first picture of late.avi comes a minute in, yet the size must
    // be known long before that.
    const Case cases[] = {
        {"movies/ball.avi", 160, 120, 2},
        // Its first picture is shown after a minute.
        {"movies/late.avi", 160, 120, 61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Movie movie = Movie::Open(FolderItem(testsupport::FixturePath(QString::fromLatin1(c.file))));
        ASSERT_FALSE(movie.IsNil());
        bool told = false;
        movie.WhenOpened([&](const Movie&) { told = true; });
        // The limit is twice the open timeout plus the first-picture wait, the longest the engine
        // is given before it answers.
        EXPECT_TRUE(QTest::qWaitFor([&] { return told; }, 2 * (RealMedia::kOpenTimeoutMs + RealMedia::kFirstPictureWaitMs)));
        ASSERT_FALSE(movie.Failed());
        EXPECT_TRUE(movie.HasVideo());
        EXPECT_EQ(movie.NaturalWidth(), c.width);
        EXPECT_EQ(movie.NaturalHeight(), c.height);
        // Durations are compared within 0.2 s.
        EXPECT_NEAR(movie.Duration(), c.seconds, 0.2);
    }
    InstallTestSeams();
}

TEST_F(MediaTest, TheOpenFileChooserIsScriptedWithItsFileTypes) {
    // Queued answers are taken by the chooser requests in order. A queued cancel makes the chooser
    // return a nil FolderItem.
    TestChooser().QueueOpenFile(FolderItem(QStringLiteral("/data/cat.png")));
    TestChooser().QueueCancel(ChooserKind::OpenFile);
    EXPECT_EQ(ChooserSeam::Get().OpenFile(QStringLiteral("Choose"), QStringLiteral("image/png; image/gif")),
              FolderItem(QStringLiteral("/data/cat.png")));
    EXPECT_TRUE(ChooserSeam::Get().OpenFile(QStringLiteral("Again"), QStringLiteral("video/quicktime")).IsNil());
    // Requests records each chooser call with its kind and the file-type string it was given.
    ASSERT_EQ(TestChooser().Requests().size(), 2);
    EXPECT_EQ(TestChooser().Requests()[0].kind, ChooserKind::OpenFile);
    EXPECT_EQ(TestChooser().Requests()[0].fileTypes, "image/png; image/gif");
    EXPECT_EQ(TestChooser().Requests()[1].fileTypes, "video/quicktime");

    // An answer queued for a select folder chooser does not fit an open file chooser. The chooser
    // reports a failure and returns nil instead of using that answer.
    TestChooser().QueueSelectedFolder(FolderItem(QStringLiteral("/data")));
    {
        FailureCapture failures;
        EXPECT_TRUE(ChooserSeam::Get().OpenFile(QStringLiteral("Pick"), QString()).IsNil());
        EXPECT_EQ(failures.Failures(),
                  QStringList({"The open file chooser \"Pick\" found an answer queued for a select folder chooser"}));
    }
    TestChooser().Clear();
}

TEST_F(MediaTest, RegisteredFileTypesMakeDialogFilters) {
    // The registry is shared by all tests, so its types are saved here and registered again after
    // Clear at the end.
    const QList<FileType> before = FileTypes::All();
    FileTypes::Register({QStringLiteral("test/one"), QStringLiteral(".one;.uno"), QStringLiteral("????"), QStringLiteral("????")});
    FileTypes::Register({QStringLiteral("test/two"), QStringLiteral(".two"), QStringLiteral("????"), QStringLiteral("????")});
    // Registering a name again replaces the type in its place.
    FileTypes::Register({QStringLiteral("test/one"), QStringLiteral(".one"), QStringLiteral("????"), QStringLiteral("????")});
    // Every dialog also offers all files, last.
    EXPECT_EQ(FileTypes::DialogFilter(QStringLiteral("test/two; test/none ;test/one")),
              "test/two (*.two);;test/one (*.one);;All files (*)");
    EXPECT_EQ(FileTypes::DialogFilter(QStringLiteral("test/none")), "All files (*)");
    // Accepts ignores case in the extension and checks only the latest registration of test/one,
    // so ".uno" no longer counts.
    EXPECT_TRUE(FileTypes::Accepts(QStringLiteral("test/one"), QStringLiteral("A.ONE")));
    EXPECT_FALSE(FileTypes::Accepts(QStringLiteral("test/one"), QStringLiteral("a.uno")));
    EXPECT_FALSE(FileTypes::Accepts(QStringLiteral("test/none"), QStringLiteral("a.one")));
    EXPECT_EQ(FileTypes::Find(QStringLiteral("test/two"))->Extensions, ".two");
    FileTypes::Clear();
    EXPECT_EQ(FileTypes::Find(QStringLiteral("test/two")), nullptr);
    for (const FileType& type : before) FileTypes::Register(type);
}

} // namespace
