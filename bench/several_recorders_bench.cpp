// Firmware updates of four recorders side by side against one, each recorder simulated on its
// own pseudo-terminal (`mcumgr-simulator --serve-smp --recorders N`) and spending 10 ms on every
// upload chunk before it answers, as a recorder's flash write does. The update runs on the main
// thread's event loop, as in the window, while a 5 ms timer ticks there: the longest gap between
// its ticks is what the window would feel.
//
// Prints the time of one update, of four side by side, their ratio (target: at most 1.3) and the
// longest and 99th-percentile event-loop gap during the four (target: under 20 ms).
//
// usage: several_recorders_bench [BUILD_DIR]   (default build/dev; needs python3-cbor2)
#include "device/several/several_recorders.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace std::chrono_literals;

QString demoTool(const QString &build, const QString &name) {
    return QDir(build).filePath(QStringLiteral("share/qorvin-researcher/demo-tools/") + name);
}

bool makeImage(const QString &build, const QString &path) {
    QProcess generator;
    generator.start(demoTool(build, QStringLiteral("make-mcuboot-image")),
                    {QStringLiteral("--version"), QStringLiteral("3.0.0"), QStringLiteral("--size"),
                     QString::number(128 * 1024), path});
    generator.waitForFinished(60000);
    return generator.exitCode() == 0;
}

// Lays `changes` over a state file.
void change(const QString &path, const QJsonObject &changes) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QJsonObject state = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    for (auto it = changes.begin(); it != changes.end(); ++it)
        state.insert(it.key(), it.value());
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(QJsonDocument(state).toJson());
}

struct Run {
    double ms = 0;
    bool allDone = false;
    std::vector<double> gaps;
};

Run updateSideBySide(const QString &build, const QString &image, int recorders) {
    QTemporaryDir dir;
    const QString state = dir.filePath(QStringLiteral("recorder.json"));
    qputenv("QORVIN_RECORDER_SIMULATOR", state.toUtf8());
    // The first recorder's state made as the simulator makes it, then slowed like the others.
    QProcess::execute(demoTool(build, QStringLiteral("mcumgr-simulator")),
                      {QStringLiteral("--simulator-discover")});
    QProcess simulator;
    simulator.start(demoTool(build, QStringLiteral("mcumgr-simulator")),
                    {QStringLiteral("--serve-smp"), QStringLiteral("--link"),
                     dir.filePath(QStringLiteral("port")), QStringLiteral("--recorders"),
                     QString::number(recorders)});
    simulator.waitForStarted(10000);
    QStringList ports;
    while (ports.size() < recorders) {
        while (!simulator.canReadLine() && simulator.waitForReadyRead(10000)) {
        }
        if (!simulator.canReadLine())
            break;
        ports << QString::fromUtf8(simulator.readLine()).trimmed();
    }
    for (int number = 1; number <= recorders; ++number) {
        const QString file =
            number == 1 ? state : dir.filePath(QStringLiteral("recorder-%1.json").arg(number));
        change(file, {{"flashWriteMs", 10}, {"restartSeconds", 0}});
    }

    qorvin::SeveralRecordersOptions options;
    options.access.transport = qorvin::RecorderTransport::native;
    options.echoPeriod = 200ms;
    qorvin::SeveralRecorders several(options);

    Run run;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        run.gaps.push_back(static_cast<double>(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });
    QElapsedTimer clock;
    clock.start();
    sinceTick.start();
    ticker.start();
    const QList<qorvin::RecorderOutcome> outcomes =
        QCoro::waitFor(several.run(qorvin::RecorderAction::update, ports, image));
    ticker.stop();
    run.ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    run.allDone = outcomes.size() == recorders &&
                  std::all_of(outcomes.begin(), outcomes.end(),
                              [](const qorvin::RecorderOutcome &o) { return o.succeeded(); });
    for (const qorvin::RecorderOutcome &outcome : outcomes)
        if (!outcome.succeeded())
            std::fprintf(stderr, "%s: %s\n", qPrintable(outcome.port), qPrintable(outcome.reason));
    simulator.terminate();
    simulator.waitForFinished(5000);
    return run;
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QString build = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build/dev");
    QTemporaryDir dir;
    qputenv("HOME", dir.path().toUtf8());
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    const QString image = dir.filePath(QStringLiteral("image.bin"));
    if (!makeImage(build, image)) {
        std::fprintf(stderr, "cannot make the test image with %s\n",
                     qPrintable(demoTool(build, QStringLiteral("make-mcuboot-image"))));
        return 1;
    }
    const Run one = updateSideBySide(build, image, 1);
    const Run four = updateSideBySide(build, image, 4);
    if (!one.allDone || !four.allDone) {
        std::fprintf(stderr, "an update failed\n");
        return 1;
    }
    std::printf("image: %lld bytes, 10 ms per upload chunk on each recorder\n",
                static_cast<long long>(QFileInfo(image).size()));
    std::printf("one recorder: %.0f ms\n", one.ms);
    std::printf("four recorders side by side: %.0f ms\n", four.ms);
    std::printf("four / one: %.2f (target: at most 1.30)\n", four.ms / one.ms);
    std::printf("event-loop gap during the four: longest %.1f ms, 99th percentile %.1f ms "
                "(target: under 20 ms)\n",
                percentile(four.gaps, 1.0), percentile(four.gaps, 0.99));
    return 0;
}
