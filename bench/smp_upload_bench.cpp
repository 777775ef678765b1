// Firmware upload of a 1 MB image over the recorder simulator's SMP pseudo-terminal through the
// native client, against the simulator's `mcumgr` command-line surface taking the same image.
// Prints the time of each, their ratio, the link bytes sent and the fraction of them that is
// image payload.
//
// usage: smp_upload_bench [BUILD_DIR]   (default build/dev; needs python3-cbor2)
#include "device/recorder/native_recorder_commands.h"
#include "device/smp/smp_commands.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

struct Timing {
    double ms = 0;
    qint64 sent = 0;
};

QString demoTool(const QString &build, const QString &name) {
    return QDir(build).filePath(QStringLiteral("share/qorvin-researcher/demo-tools/") + name);
}

QString makeImage(const QString &build, const QString &path) {
    QProcess generator;
    generator.start(demoTool(build, QStringLiteral("make-mcuboot-image")),
                    {QStringLiteral("--version"), QStringLiteral("3.0.0"), QStringLiteral("--size"),
                     QString::number(1024 * 1024 - 128), path});
    generator.waitForFinished(60000);
    return QString::fromUtf8(generator.readAllStandardOutput()).trimmed();
}

Timing nativeUpload(const QString &build, const QString &image) {
    QProcess simulator;
    simulator.start(demoTool(build, QStringLiteral("mcumgr-simulator")),
                    {QStringLiteral("--serve-smp")});
    simulator.waitForStarted(10000);
    while (!simulator.canReadLine() && simulator.waitForReadyRead(10000)) {
    }
    const QString port = QString::fromUtf8(simulator.readLine()).trimmed();
    QFile file(image);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();

    Timing timing;
    {
        qorvin::SmpClient client(port);
        QElapsedTimer clock;
        clock.start();
        QCoro::waitFor(qorvin::smpUploadImage(client, qorvin::SmpUploadSource::fromBytes(bytes)));
        timing.ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        timing.sent = client.bytesSent();
    }
    simulator.terminate();
    simulator.waitForFinished(5000);
    return timing;
}

double toolUpload(const QString &build, const QString &image) {
    QProcess tool;
    QElapsedTimer clock;
    clock.start();
    tool.start(demoTool(build, QStringLiteral("mcumgr-simulator")),
               {QStringLiteral("--conntype"), QStringLiteral("serial"),
                QStringLiteral("--connstring"), QStringLiteral("dev=/dev/ttySIM0,baud=115200"),
                QStringLiteral("image"), QStringLiteral("upload"), image});
    tool.waitForFinished(120000);
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QString build = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build/dev");
    QTemporaryDir dir;
    qputenv("QORVIN_RECORDER_SIMULATOR", dir.filePath(QStringLiteral("state.json")).toUtf8());
    const QString image = dir.filePath(QStringLiteral("image.bin"));
    if (makeImage(build, image).isEmpty()) {
        std::fprintf(stderr, "cannot make the test image with %s\n",
                     qPrintable(demoTool(build, QStringLiteral("make-mcuboot-image"))));
        return 1;
    }
    const qint64 size = QFileInfo(image).size();

    constexpr int kRuns = 3;
    Timing best{1e18, 0};
    double bestTool = 1e18;
    for (int run = 0; run < kRuns; ++run) {
        const Timing native = nativeUpload(build, image);
        if (native.ms < best.ms)
            best = native;
        bestTool = std::min(bestTool, toolUpload(build, image));
    }
    std::printf("image: %lld bytes\n", static_cast<long long>(size));
    std::printf("native upload over the pseudo-terminal: %.0f ms (best of %d), %.2f MB/s\n",
                best.ms, kRuns, size / best.ms / 1000.0);
    std::printf("link bytes sent: %lld; image payload fraction: %.3f\n",
                static_cast<long long>(best.sent), static_cast<double>(size) / best.sent);
    std::printf("mcumgr surface of the simulator, same image: %.0f ms (best of %d)\n", bestTool,
                kRuns);
    std::printf("native / mcumgr surface: %.2f\n", best.ms / bestTool);
    return 0;
}
