#include "platform/recorder_simulator.h"

#include "support/simulated_recorder.h"
#include "support/test_support.h"
#include "test_paths.h"

#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

using test::SimulatedRecorder;

const QString kDemoTools = QStringLiteral(QORVIN_BUILD_TOOLS_DIR "/../../demo-tools");

test::CliResult run(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

test::CliResult mcumgr(const QStringList &words) {
    return run(kDemoTools + "/mcumgr-simulator",
               QStringList{"--conntype", "serial", "--connstring", "dev=/dev/ttySIM0,baud=115200"} +
                   words);
}

// Writes an image of `version` and returns its hash as the generator prints it.
QString makeImage(const QString &path, const QString &version) {
    const test::CliResult made =
        run(kDemoTools + "/make-mcuboot-image", {"--version", version, path});
    EXPECT_EQ(made.exitCode, 0) << made.stdErr.toStdString();
    return made.stdOut.trimmed();
}

QJsonObject slotAt(const SimulatedRecorder &recorder, int index) {
    return recorder.state().value("slots").toArray().at(index).toObject();
}

TEST(RecorderSimulator, PrintsTheClientsOutputForms) {
    SimulatedRecorder recorder;
    EXPECT_EQ(mcumgr({"stat", "qorvin_stats"}).stdOut,
              "stat group: qorvin_stats\n         7 boot_count\n      4012 pwr_supply_mv\n");
    EXPECT_EQ(mcumgr({"image", "list"}).stdOut,
              "Images:\n image=0 slot=0\n    version: 1.1.0\n    bootable: true\n"
              "    flags: active confirmed\n    hash: " +
                  QString(64, u'a') +
                  "\n image=0 slot=1\n    version: 1.0.0\n    bootable: true\n    flags: \n"
                  "    hash: " +
                  QString(64, u'b') + "\nSplit status: N/A (0)\n");
    const test::CliResult wrongPort =
        run(kDemoTools + "/mcumgr-simulator",
            {"--conntype", "serial", "--connstring", "dev=/dev/ttyACM7,baud=115200", "echo", "hi"});
    EXPECT_EQ(wrongPort.exitCode, 1);
    EXPECT_EQ(wrongPort.stdErr, "Error: open /dev/ttyACM7: no such file or directory\n");
}

TEST(RecorderSimulator, UploadTakesOnlyValidMcubootImages) {
    QTemporaryDir dir;
    const QString good = dir.path() + "/good.bin";
    const QString hash = makeImage(good, "2.4.6");
    ASSERT_EQ(hash.size(), 64);
    QByteArray image = test::readFile(good);

    QByteArray badMagic = image;
    badMagic[0] = 0;
    QByteArray tampered = image;
    tampered[40] = static_cast<char>(tampered[40] ^ 1);
    struct Case {
        const char *what;
        QByteArray content;
        QString error;
    };
    const std::vector<Case> cases{
        {"bad magic", badMagic, "not an MCUboot image (bad magic)"},
        {"too short", image.left(10), "not an MCUboot image (too short)"},
        {"no TLV area", image.left(image.size() - 40), "truncated image (no TLV area)"},
        {"changed after signing", tampered, "image hash mismatch"},
    };
    SimulatedRecorder recorder;
    for (const Case &c : cases) {
        const QString path = dir.path() + "/bad.bin";
        test::writeFile(path, c.content);
        const test::CliResult result = mcumgr({"image", "upload", path});
        EXPECT_EQ(result.exitCode, 1) << c.what;
        EXPECT_EQ(result.stdErr, "Error: image rejected: " + c.error + "\n") << c.what;
    }
    EXPECT_EQ(slotAt(recorder, 1).value("version"), "1.0.0");

    EXPECT_EQ(mcumgr({"image", "upload", good}).exitCode, 0);
    EXPECT_EQ(slotAt(recorder, 1).value("version"), "2.4.6");
    EXPECT_EQ(slotAt(recorder, 1).value("hash"), hash);
}

TEST(RecorderSimulator, TestResetConfirmSwapsAndKeepsTheNewImage) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/fw.bin";
    const QString hash = makeImage(path, "3.0.0");
    SimulatedRecorder recorder({{"restartSeconds", 30}});
    ASSERT_EQ(mcumgr({"image", "upload", path}).exitCode, 0);
    const test::CliResult tested = mcumgr({"image", "test", hash});
    EXPECT_TRUE(tested.stdOut.contains("version: 3.0.0\n    bootable: true\n    flags: pending\n"));
    ASSERT_EQ(mcumgr({"reset"}).exitCode, 0);

    // Restarting: silent for a while.
    const test::CliResult echo = mcumgr({"echo", "hello"});
    EXPECT_EQ(echo.exitCode, 1);
    EXPECT_EQ(echo.stdErr, "Error: NMP timeout\n");
    recorder.change({{"restartSeconds", 0}});
    EXPECT_EQ(mcumgr({"echo", "hello"}).stdOut, "hello\n");

    EXPECT_EQ(slotAt(recorder, 0).value("version"), "3.0.0");
    EXPECT_FALSE(slotAt(recorder, 0).value("confirmed").toBool());
    ASSERT_EQ(mcumgr({"image", "confirm", hash}).exitCode, 0);
    EXPECT_TRUE(slotAt(recorder, 0).value("confirmed").toBool());
    ASSERT_EQ(mcumgr({"reset"}).exitCode, 0);
    EXPECT_EQ(slotAt(recorder, 0).value("version"), "3.0.0");
    EXPECT_EQ(slotAt(recorder, 1).value("version"), "1.1.0");

    EXPECT_EQ(mcumgr({"datetime", "now"}).exitCode, 0);
    EXPECT_FALSE(recorder.state().value("clock").toString().isEmpty());
}

TEST(RecorderSimulator, AnUnconfirmedTestImageIsRevertedAtTheNextRestart) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/fw.bin";
    const QString hash = makeImage(path, "3.1.0");
    SimulatedRecorder recorder;
    for (const QStringList &words :
         {QStringList{"image", "upload", path}, QStringList{"image", "test", hash},
          QStringList{"reset"}, QStringList{"reset"}})
        ASSERT_EQ(mcumgr(words).exitCode, 0) << words.join(' ').toStdString();
    EXPECT_EQ(slotAt(recorder, 0).value("version"), "1.1.0");
    EXPECT_EQ(slotAt(recorder, 1).value("version"), "3.1.0");
}

TEST(RecorderSimulator, InjectedFailuresApplyAsOftenAsAsked) {
    SimulatedRecorder recorder(
        {{"failures",
          QJsonArray{
              QJsonObject{{"command", "image"}, {"stderr", "Error: NMP timeout"}, {"times", 1}},
              QJsonObject{{"command", "reset"}, {"exitCode", 3}}}}});
    const test::CliResult first = mcumgr({"image", "list"});
    EXPECT_EQ(first.exitCode, 1);
    EXPECT_EQ(first.stdErr, "Error: NMP timeout\n");
    EXPECT_EQ(mcumgr({"image", "list"}).exitCode, 0);
    EXPECT_EQ(mcumgr({"reset"}).exitCode, 3);
    EXPECT_EQ(mcumgr({"reset"}).exitCode, 3);
    EXPECT_EQ(recorder.calls(), (QStringList{"image list", "image list", "reset", "reset"}));
}

} // namespace
} // namespace qorvin
