/*
 * Runs the SD card copy job from start to end on a temporary folder that plays the mounted card.
 * Recordings move from there into a new folder below the staging root, grouped by the card's
 * volume UUID, and the final state carries either that folder or the reason for the failure. Where
 * a certain failure is needed, a script takes rsync's place on the path; otherwise the installed
 * rsync does the copying. The registry supplies the context that receives messages for the user,
 * and a fake card listing tells the job whether the card is still inserted.
 */
#include "jobs/card_file_copier_job_cubit.h"

#include "core/app_paths.h"
#include "core/service_registry.h"
#include "jobs/extractor_cubit.h"
#include "jobs/job_wait.h"
#include "jobs/jobs_cubit.h"
#include "jobs/util/sd_cards.h"
#include "l10n/s.h"
#include "provenance/export_manifest.h"
#include "support/job_test_support.h"
#include "support/lmr_fixture.h"
#include "support/test_support.h"
#include "support/tools_on_path.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace qorvin {

namespace {

using test::entriesOf;
using test::readFile;
using test::writeFile;

// A root context that also notes which colour each message would get.
class MessageContext : public test::TestRootContext {
public:
    using TestRootContext::TestRootContext;
    // The base class keeps the text and this list the flag, so entry i of both belongs to the same
    // message.
    void showMessage(const QString &text, bool isError) override {
        TestRootContext::showMessage(text, isError);
        errorFlags.append(isError);
    }
    QList<bool> errorFlags;
};

// Debug-log records written while it lives.
class LogCapture {
public:
    LogCapture() {
        // The list is static and outlives each capture, so it is emptied before the handler goes
        // in.
        lines().clear();
        // Qt takes a plain function pointer here, so the lambda can capture nothing and has to
        // reach the lines through a static function.
        previous_ = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &text) { lines() << text; });
    }
    // Puts the earlier handler back; the lines stay readable until the next capture begins.
    ~LogCapture() { qInstallMessageHandler(previous_); }
    static QStringList &lines() {
        static QStringList captured;
        return captured;
    }

private:
    QtMessageHandler previous_;
};

// The system's card listing as the job asks it after a failed copy: the test's card for as
// long as it is inserted.
class ListedCard : public SdCardPlatform {
public:
    explicit ListedCard(CardVolume volume)
        : volume_(std::move(volume)) {}
    // Tests set this to false to pull the card; it is read at each query, so a change counts even
    // while a job is running.
    bool inserted = true;

    // A pulled card gives an empty list, not an empty optional: the listing itself worked and
    // found no card.
    QCoro::Task<std::optional<QStringList>> listCardIdentifiers() override {
        QStringList identifiers;
        if (inserted)
            identifiers << QStringLiteral("sdz1");
        co_return identifiers;
    }
    // The identifier is ignored, as there is only one card to describe.
    QCoro::Task<std::optional<CardVolume>> readCardVolume(QString) override {
        std::optional<CardVolume> volume;
        if (inserted)
            volume = volume_;
        co_return volume;
    }

private:
    CardVolume volume_;
};

class CardCopyJob : public ::testing::Test {
protected:
    void SetUp() override {
        // The staging root does not lie in this fixture's temporary folder, so what earlier tests
        // staged has to be cleared by hand.
        QDir(AppPaths::stagingRoot()).removeRecursively();
        withContext(true);
        // The space and quotes in the name check that the path reaches rsync as it is.
        mount = media.path() + QStringLiteral("/MY \"CARD\"");
        test::makeDir(mount);
        card = SdCardInfo{QStringLiteral("0E23-1A2B"), QStringLiteral("31.9 GB"),
                          QStringLiteral("MY \"CARD\""), mount, 0};
        // Reports the same identity as the card given to the job, so the job recognises its own
        // card for as long as it is inserted.
        platform = std::make_shared<ListedCard>(
            CardVolume{card.volumeName, card.mountPoint, card.volumeUuid, card.diskSize});
    }
    void TearDown() override { ServiceRegistry::instance().reset(); }

    // Builds the registry anew, so it can be called again inside a test to start with an empty
    // message list. The key is registered in both cases; without a context it simply has nothing
    // attached.
    void withContext(bool present) {
        ServiceRegistry &registry = ServiceRegistry::instance();
        registry.reset();
        registry.registerLazy<NavigatorKey>([] { return std::make_unique<NavigatorKey>(); });
        // The reset has just destroyed the object this pointed to.
        context = nullptr;
        if (!present)
            return;
        // The registry owns the context; the fixture keeps only a pointer, which is valid until
        // the next reset.
        context = &registry.registerEager(
            std::make_unique<MessageContext>(media.path() + QStringLiteral("/settings.conf")));
        registry.get<NavigatorKey>().attach(context, context);
    }

    // Version 3 is one the job accepts; a test below uses 4 to have the header refused.
    void addRecording(const QString &name, qint64 cpuid, quint32 version = 3) {
        test::LmrHeader header;
        header.cpuid = cpuid;
        header.version = version;
        writeFile(mount + u'/' + name, test::lmrFile(header, QByteArray(2000, 'p')));
    }

    // Runs a job for the card to its end; gives every state it published.
    QList<JobState> runJob() {
        // Replaces the job of an earlier call. The recorder is attached before run(), so that
        // running(0), published at the start, is recorded too.
        job = std::make_unique<CardFileCopierJobCubit>(card, nullptr, platform);
        test::StateRecorder recorder(job.get());
        job->run();
        QCoro::waitFor(waitForEnd(job.get()));
        QTest::qWait(400); // long enough for a stray progress report to show
        return recorder.states;
    }

    // The staging directories made for the card so far.
    QStringList stagingDirs() const {
        // Gives bare folder names; callers put the staging path in front themselves.
        return entriesOf(AppPaths::stagingRoot() + QStringLiteral("/0E23-1A2B"));
    }

    QTemporaryDir media;
    QString mount;
    SdCardInfo card;
    std::shared_ptr<ListedCard> platform;
    MessageContext *context = nullptr;
    // Declared last and so destroyed first, while the card folder and the platform still exist.
    std::unique_ptr<CardFileCopierJobCubit> job;
};

// The states run from running(0) through running states only to one final state.
void expectOneRunThen(const QList<JobState> &states, const JobState &last) {
    // Ends the check early on a short list, so first() and last() are not called on an empty one.
    ASSERT_GE(states.size(), 2);
    EXPECT_EQ(states.first(), JobState::running(0));
    // Covers what lies between the first and last state: indexes 1 and 2 of four states, nothing
    // when there are two.
    for (qsizetype i = 1; i + 1 < states.size(); ++i)
        EXPECT_TRUE(states[i].isRunning()) << states[i].toString().toStdString();
    // Compared as text, so that a mismatch prints both states readably.
    EXPECT_EQ(states.last().toString().toStdString(), last.toString().toStdString());
}

TEST_F(CardCopyJob, CompletesWithTheStagingDirectoryAndLogsTheRecorder) {
    // Written before a.lmr on purpose: the log lines expected below carry the CPU ID of a.lmr, so
    // the recorder is read from the first recording by name, not by creation.
    addRecording(QStringLiteral("b.lmr"), 0x0EDCBA9876543210);
    addRecording(QStringLiteral("a.lmr"), 0x5EADBEEF00000000);
    writeFile(mount + QStringLiteral("/readme.txt"), "stays");
    LogCapture log;

    const QList<JobState> states = runJob();
    const QStringList dirs = stagingDirs();
    ASSERT_EQ(dirs.size(), 1);
    const QString staging = AppPaths::stagingRoot() + QStringLiteral("/0E23-1A2B/") + dirs.first();
    expectOneRunThen(states, JobState::completed(staging));
    // The recordings arrive together with a file of the card's identity, which the next test
    // follows into the manifest.
    EXPECT_EQ(entriesOf(staging), (QStringList{".qorvin-card.json", "a.lmr", "b.lmr"}));
    // Recordings are moved off the card, while other files on it are neither copied nor removed.
    EXPECT_EQ(entriesOf(mount), QStringList{"readme.txt"});
    EXPECT_TRUE(LogCapture::lines().contains("=== CPU ID Long: 5EADBEEF00000000"));
    // The short ID matches the low 32 bits of the long one: 5EADBEEF00000000 ends in eight zero
    // digits, hence 0.
    EXPECT_TRUE(LogCapture::lines().contains("=== CPU ID: 0"));
    EXPECT_TRUE(LogCapture::lines().contains("=== Dir: " + staging));
    EXPECT_TRUE(context->messages.isEmpty());
}

TEST_F(CardCopyJob, TheCardsIdentityReachesTheExportsManifest) {
    addRecording(QStringLiteral("a.lmr"), 0x5EADBEEF00000000);
    ASSERT_TRUE(runJob().last().isCompleted());
    const QString staging =
        AppPaths::stagingRoot() + QStringLiteral("/0E23-1A2B/") + stagingDirs().first();

    JobsCubit jobs;
    ExtractorCubit *extraction = jobs.createExtractionJob();
    // The extraction is given only the staging folder, so the volume UUID and name checked below
    // can come only from what the copy left in it.
    extraction->setSourceDirectory(staging);
    const QString exportDir = media.path() + QStringLiteral("/data/2024-06-01/P01");
    jobs.runExtractionJob(extraction, exportDir);
    ASSERT_EQ(QCoro::waitFor(waitForEnd(extraction)), JobState::completed());

    const ManifestReading reading = readManifest(exportDir);
    ASSERT_TRUE(std::holds_alternative<ExportManifest>(reading));
    const ExportManifest &manifest = std::get<ExportManifest>(reading);
    EXPECT_EQ(manifest.source.kind, ManifestSource::Kind::card);
    EXPECT_EQ(manifest.source.volumeUuid, QStringLiteral("0E23-1A2B"));
    EXPECT_EQ(manifest.source.volumeName, QStringLiteral("MY \"CARD\""));
    ASSERT_EQ(manifest.recordings.size(), 1);
    EXPECT_EQ(manifest.recordings[0].cpuIdLong, QStringLiteral("5EADBEEF00000000"));
    // The identity file itself is not carried into the export; its content lives on in the
    // manifest.
    EXPECT_EQ(entriesOf(exportDir), (QStringList{".qorvin-manifest.json", "a.lmr"}));
    EXPECT_FALSE(QFile::exists(staging)) << "the emptied staging folder goes";
}

TEST_F(CardCopyJob, ToolFailuresAreToldToTheUserOnce) {
    struct Case {
        QByteArray rsync;
        QString text;
    };
    // Exit code 12 has a text of its own. Any other code shown here gets the general one, as does
    // a script that kills itself and so ends by a signal without an exit code.
    const std::vector<Case> cases{
        {"exit 12", "Not enough disk space."},
        {"exit 3", "Something went wrong."},
        {"kill -9 $$", "Something went wrong."},
    };
    addRecording(QStringLiteral("a.lmr"), 1);
    for (const Case &c : cases) {
        test::ToolsOnPath tools;
        tools.addScript(QStringLiteral("rsync"), "#!/bin/sh\n" + c.rsync + "\n");
        // A fresh context each round, so that exactly one message is expected instead of a growing
        // list.
        withContext(true);
        expectOneRunThen(runJob(), JobState::failed(c.text));
        EXPECT_EQ(context->messages, QStringList{c.text});
        // The message is shown without the error flag although the job has failed.
        EXPECT_EQ(context->errorFlags, QList<bool>{false});
        EXPECT_EQ(entriesOf(mount), QStringList{"a.lmr"}); // nothing left the card
    }
}

// A copy that could not start, or a card pulled out while rsync works, says what happened and
// where the recordings are, not only "Something went wrong.".
TEST_F(CardCopyJob, FailuresSayWhatHappened) {
    const QString removedSome = QStringLiteral(
        "The SD card was removed during the copy. The recordings copied so far are listed under "
        "“Unprocessed card copies”.");
    const QString removedNone =
        QStringLiteral("The SD card was removed during the copy. No recording was copied.");
    struct Case {
        const char *what;
        QByteArray rsync;
        bool stillListed;
        bool stagingRootBlocked;
        QString text;
        int staged;
    };
    // rsync's arguments end with the first recording (4th) ... and the staging directory.
    const QByteArray copyFirst = "for last; do :; done\ncp \"$4\" \"$last\"/\n";
    // The text depends on two things: whether the card is gone and whether a recording arrived. In
    // the third case the listing still names the card but its folder has vanished, which must
    // count as removed too.
    const std::vector<Case> cases{
        {"card pulled before anything arrived", "exit 23", false, false, removedNone, 0},
        {"card pulled after one recording", copyFirst + "exit 23", false, false, removedSome, 1},
        {"card folder gone, though still listed",
         copyFirst + "rm -rf \"$(dirname \"$4\")\"\nexit 23", true, false, removedSome, 1},
        {"card still there", "exit 23", true, false, "Something went wrong.", 0},
        {"no staging folder", "exit 0", true, true, "could not be created (Not a directory).", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The previous round ended by deleting the card folder, so each case starts with a new one
        // holding two recordings.
        test::makeDir(mount);
        addRecording(QStringLiteral("a.lmr"), 1);
        addRecording(QStringLiteral("b.lmr"), 2);
        test::ToolsOnPath tools;
        tools.addScript(QStringLiteral("rsync"), "#!/bin/sh\n" + c.rsync + "\n");
        QDir(AppPaths::stagingRoot()).removeRecursively();
        // An ordinary file at the staging root's path makes it impossible to create folders below
        // it.
        if (c.stagingRootBlocked)
            writeFile(AppPaths::stagingRoot(), "in the way");
        platform->inserted = c.stillListed;
        withContext(true);

        const QList<JobState> states = runJob();
        ASSERT_EQ(context->messages.size(), 1);
        const QString shown = context->messages.first();
        // With the root blocked, the message contains a folder name generated for this run. Only
        // its end is compared here, and its beginning further down.
        EXPECT_TRUE(shown == c.text || (c.stagingRootBlocked && shown.endsWith(c.text)))
            << shown.toStdString();
        EXPECT_EQ(states.last(), JobState::failed(shown));
        if (c.stagingRootBlocked) {
            EXPECT_TRUE(shown.startsWith("The copy could not start: the folder " +
                                         AppPaths::stagingRoot() + "/0E23-1A2B/"))
                << shown.toStdString();
            EXPECT_EQ(readFile(AppPaths::stagingRoot()), "in the way");
            // Has to go before the next run, which could not create its staging folder otherwise.
            QFile::remove(AppPaths::stagingRoot());
            EXPECT_EQ(entriesOf(mount), (QStringList{"a.lmr", "b.lmr"}));
        } else {
            ASSERT_EQ(stagingDirs().size(), 1);
            const QString staging =
                AppPaths::stagingRoot() + QStringLiteral("/0E23-1A2B/") + stagingDirs().first();
            // Counts recordings only, so the identity file does not matter, and a folder without
            // recordings gives 0.
            EXPECT_EQ(getCardRecordings(staging).size(), c.staged);
        }
        QDir(mount).removeRecursively();
    }
}

// A card whose identity cannot name a folder, or whose mount point is no absolute path, is
// refused before anything is copied, and said so through the catalogue.
TEST_F(CardCopyJob, AnUnusableCardIsRefusedBeforeAnythingIsCopied) {
    addRecording(QStringLiteral("a.lmr"), 1);
    // Each case spoils one value and keeps the other usable, so the text shows which check refused
    // the card. The UUID becomes a folder name: "../0E23" would lead from the staging root to a
    // folder beside it.
    const struct {
        const char *what;
        QString volumeUuid;
        QString mountPoint;
        QString text;
    } cases[] = {
        {"identity holding a path", QStringLiteral("../0E23"), mount,
         S().fileCopyingUnusableVolumeUuid(QStringLiteral("../0E23"))},
        {"relative mount point", QStringLiteral("0E23-1A2B"), QStringLiteral("media/card"),
         S().fileCopyingUnusableMountPoint(QStringLiteral("media/card"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        card.volumeUuid = c.volumeUuid;
        card.mountPoint = c.mountPoint;
        withContext(true);
        const QList<JobState> states = runJob();
        EXPECT_EQ(context->messages, QStringList{c.text});
        EXPECT_EQ(states.last(), JobState::failed(c.text));
        // The recording is still on the card, so the refusal came before rsync could move it.
        EXPECT_EQ(entriesOf(mount), QStringList{"a.lmr"});
    }
}

TEST_F(CardCopyJob, WithoutAContextNothingIsShownAndTheJobFailsWithoutText) {
    addRecording(QStringLiteral("a.lmr"), 1);
    {
        // Lives only in this block, so the failing script is off the path again when the second
        // run needs the installed rsync.
        test::ToolsOnPath tools;
        tools.addScript(QStringLiteral("rsync"), "#!/bin/sh\nexit 12\n");
        withContext(false);
        expectOneRunThen(runJob(), JobState::failed());
    }
    // A copy that worked still ends failed without a context; the recordings are staged.
    expectOneRunThen(runJob(), JobState::failed());
    // The copy did its work although the job ended failed: the card is empty and a staging folder
    // exists.
    EXPECT_TRUE(entriesOf(mount).isEmpty());
    ASSERT_FALSE(stagingDirs().isEmpty());
}

TEST_F(CardCopyJob, AContextGoneDuringTheCopyCountsAsNone) {
    addRecording(QStringLiteral("a.lmr"), 1);
    test::ToolsOnPath tools;
    // The copy outlasts the wait below by far, even on a busy machine.
    tools.addScript(QStringLiteral("rsync"), "#!/bin/sh\nsleep 4\nexit 12\n");
    job = std::make_unique<CardFileCopierJobCubit>(card);
    test::StateRecorder recorder(job.get());
    job->run();
    QTest::qWait(350); // the context has been noted, the copy is running
    // Only the key lets go of the context. The registry still owns the object, so its messages can
    // be read below.
    ServiceRegistry::instance().get<NavigatorKey>().attach(nullptr, nullptr);
    EXPECT_EQ(QCoro::waitFor(waitForEnd(job.get())), JobState::failed());
    EXPECT_TRUE(context->messages.isEmpty());
}

TEST_F(CardCopyJob, ARefusedHeaderFailsTheJobAfterTheCopy) {
    // The first file has a version the job refuses; the second is cut to 31 bytes and ends before
    // the header has been read.
    const std::vector<std::pair<QByteArray, QString>> cases{
        {test::lmrFile({.version = 4}), "Wrong File version"},
        {test::lmrFile({.version = 3}).left(31), "Unexpected end of file"},
    };
    for (const auto &[content, reason] : cases) {
        writeFile(mount + QStringLiteral("/a.lmr"), content);
        // The rounds share one staging root, so the new folder is found by comparing the names
        // before and after the run.
        const QStringList before = stagingDirs();
        expectOneRunThen(runJob(), JobState::failed(reason));
        // A refused header is reported in the job's state only; the user is shown no message.
        EXPECT_TRUE(context->messages.isEmpty());
        EXPECT_TRUE(entriesOf(mount).isEmpty());
        // The recording is kept in the staging directory.
        const QStringList after = stagingDirs();
        ASSERT_EQ(after.size(), before.size() + 1);
        QString staging;
        for (const QString &dir : after)
            if (!before.contains(dir))
                staging = AppPaths::stagingRoot() + QStringLiteral("/0E23-1A2B/") + dir;
        // The refusal comes after the move, so the staged file is the only copy left and must be
        // unchanged.
        EXPECT_EQ(readFile(staging + QStringLiteral("/a.lmr")), content);
    }
}

TEST_F(CardCopyJob, ACopyThatBroughtNothingFails) {
    test::ToolsOnPath tools;
    // Reports success without copying, so the job has to look into the staging folder and not rely
    // on the exit code alone.
    tools.addScript(QStringLiteral("rsync"), "#!/bin/sh\nexit 0\n");
    addRecording(QStringLiteral("a.lmr"), 1);
    expectOneRunThen(runJob(), JobState::failed(QStringLiteral("Exception: No files")));
}

TEST_F(CardCopyJob, ACardPulledMidCopyLosesNothing) {
    // The real rsync, slowed down so the card can be pulled while it works.
    test::ToolsOnPath tools;
    // The limit is 1024 KiB per second and each recording is a little over 512 KiB, so each takes
    // about half a second and the four together about two.
    tools.addScript(QStringLiteral("rsync"),
                    "#!/bin/sh\nexec /usr/bin/rsync --bwlimit=1024 \"$@\"\n");
    const QStringList names{"a.lmr", "b.lmr", "c.lmr", "d.lmr"};
    QMap<QString, QByteArray> contents;
    for (int i = 0; i < names.size(); ++i) {
        addRecording(names[i], i);
        // Padding with a different letter for each file makes a mixed-up or shortened copy differ
        // from the saved contents.
        writeFile(mount + u'/' + names[i],
                  readFile(mount + u'/' + names[i]) + QByteArray(512 * 1024, char('a' + i)));
        contents[names[i]] = readFile(mount + u'/' + names[i]);
    }

    job = std::make_unique<CardFileCopierJobCubit>(card, nullptr, platform);
    job->run();
    const QString root = AppPaths::stagingRoot() + QStringLiteral("/0E23-1A2B/");
    // Pulled once the first recording has fully arrived.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // rsync writes under a temporary name and renames at the end, so a file called a.lmr
            // is a complete one.
            for (const QString &dir : stagingDirs())
                if (QFile::exists(root + dir + QStringLiteral("/a.lmr")))
                    return true;
            return false;
        },
        10000));
    // rsync keeps reading the recording it has open; the ones it has not reached yet become
    // unreachable, as on a card that is pulled out. (Renaming the whole folder would not do:
    // rsync works from inside it and would carry on.)
    const QString pulled = media.path() + QStringLiteral("/pulled");
    test::makeDir(pulled);
    for (const QString &name : {QStringLiteral("c.lmr"), QStringLiteral("d.lmr")})
        ASSERT_TRUE(QDir().rename(mount + u'/' + name, pulled + u'/' + name));
    // Set while rsync is still busy; the job asks for the listing only once the copy has failed.
    platform->inserted = false;
    EXPECT_EQ(QCoro::waitFor(waitForEnd(job.get())).toString().toStdString(),
              "JobState.failed(error: The SD card was removed during the copy. The recordings "
              "copied so far are listed under “Unprocessed card copies”.)");

    const QString staging = root + stagingDirs().first();
    int stillOnCard = 0;
    for (const QString &name : names) {
        const bool staged = readFile(staging + u'/' + name) == contents[name];
        // A recording may be in either place on the card side, as only c.lmr and d.lmr were moved
        // away.
        const bool kept = readFile(pulled + u'/' + name) == contents[name] ||
                          readFile(mount + u'/' + name) == contents[name];
        EXPECT_TRUE(staged || kept) << name.toStdString();
        stillOnCard += kept && !staged ? 1 : 0;
    }
    EXPECT_TRUE(QFile::exists(staging + QStringLiteral("/a.lmr")));
    // Shows that the card really was pulled midway; had everything been staged in time, the test
    // would prove nothing.
    EXPECT_GE(stillOnCard, 1);
    // No partial file is left behind as if it were a recording.
    for (const QString &name : entriesOf(staging)) {
        if (name == QStringLiteral(".qorvin-card.json"))
            continue;
        // A name that is not in the map gives empty contents, so an unexpected file with data in
        // it fails here as well.
        EXPECT_EQ(readFile(staging + u'/' + name), contents.value(name)) << name.toStdString();
    }
}

TEST(CardCopyJobs, CopyCardFilesListsAJobAlreadyAtWork) {
    // Leaves no context from an earlier test, which is why the job ends failed without a text.
    ServiceRegistry::instance().reset();
    JobsCubit jobs;
    std::optional<JobState> whenListed;
    // Notes the state at the moment the list announces the job, to show that it was already
    // running by then and not started afterwards.
    QObject::connect(&jobs, &StateHolderBase::changed, &jobs,
                     [&] { whenListed = jobs.state().last()->state(); });
    QTemporaryDir media;
    CardFileCopierJobCubit *job = jobs.copyCardFiles(SdCardInfo{
        QStringLiteral("U"), QStringLiteral("1.0 GB"), QStringLiteral("C"), media.path(), 0});
    EXPECT_EQ(job->cardInfo().volumeUuid, QStringLiteral("U"));
    EXPECT_EQ(jobs.state(), JobList{job});
    EXPECT_EQ(whenListed, JobState::running(0));
    // No recordings and no context: rsync refuses the pattern, nobody is told.
    EXPECT_EQ(QCoro::waitFor(waitForEnd(job)), JobState::failed());
}

} // namespace
} // namespace qorvin
