/*
 * Tests what the computer itself must provide and turns each outcome into a SetupCheck whose
 * detail text carries the remedy. The checks share no state and can run in any order; those that
 * have to wait for something are coroutines, the others return directly. checkRecorderPorts
 * gathers device paths from two sources and hands each one to checkRecorderPort, which holds a
 * port open only for the moment of the test. A warning marks what still leaves something working
 * or may pass, a failure what blocks the work.
 */
#include "doctor/machine_checks.h"

#include "auth/credential_store.h"
#include "core/await_within.h"
#include "core/process_runner.h"
#include "platform/recorder_port.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace qorvin::cli {

using namespace std::chrono_literals;

namespace {

using Status = SetupCheck::Status;

// Asks the secret service for an entry that is never written: "not found" is an answer.
class SecretServiceProbe : public CredentialStore {
public:
    SecretServiceProbe()
        : CredentialStore(QStringLiteral("Qorvin Researcher")) {}
    QCoro::Task<SecretServiceAnswer> probe() {
        return ask(Request::read, QStringLiteral("qorvin-doctor-probe"), {});
    }
};

// Below these the next card copy may not fit; recordings run to some GB per card.
constexpr qint64 kFailBelowBytes = qint64(1) << 30;
// The operand is widened to qint64 before the shift because 10 << 30 (10737418240) does not fit a
// 32-bit int.
constexpr qint64 kWarnBelowBytes = qint64(10) << 30;

QString gigabytes(qint64 bytes) {
    // Divides by 2^30, the unit of the two limits above, so 10737418240 bytes reads "10.0 GB".
    return QString::number(double(bytes) / double(qint64(1) << 30), 'f', 1) + QStringLiteral(" GB");
}

} // namespace

QCoro::Task<SetupCheck> checkSecretService() {
    const QString name = QStringLiteral("secret service");
    SecretServiceProbe store;
    // An empty optional means that the ten seconds ran out, which is told apart from an answer
    // that carries an error.
    const std::optional<SecretServiceAnswer> answer = co_await awaitWithin(store.probe(), 10s);
    if (!answer)
        co_return SetupCheck{name, Status::warn,
                             QStringLiteral("no answer within 10 s (a locked keyring waiting "
                                            "for its password?): sign-in tokens may last only "
                                            "one run")};
    using Outcome = SecretServiceAnswer::Outcome;
    // notFound counts as success because the service had to be reached to look the entry up.
    if (answer->outcome == Outcome::done || answer->outcome == Outcome::notFound)
        co_return SetupCheck{name, Status::ok, QStringLiteral("answers; sign-ins are kept")};
    co_return SetupCheck{
        name, Status::warn,
        QStringLiteral("%1: sign-in tokens last one run only. Install a secret service "
                       "(gnome-keyring or KWallet) in the users' desktop session")
            .arg(answer->error.isEmpty() ? QStringLiteral("none answers") : answer->error)};
}

// Tests by really opening the device, since permission bits alone would not show a busy port or a
// link whose target is gone. The errno value then decides which remedy the user reads.
SetupCheck checkRecorderPort(const QString &path) {
    const QString name = QStringLiteral("recorder port");
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK keeps the open from waiting for a carrier on a serial line, O_NOCTTY keeps the
    // device from becoming this process's controlling terminal, and O_CLOEXEC keeps the descriptor
    // out of child processes.
    const int fd = ::open(native.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return {name, Status::ok, path + QStringLiteral(" opens")};
    }
    // Copied at once, because later library calls may overwrite errno.
    const int error = errno;
    const QString reason = QString::fromLocal8Bit(std::strerror(error));
    if (error == EACCES || error == EPERM)
        return {name, Status::fail,
                QStringLiteral("%1 cannot be opened (%2): install the package's udev rule "
                               "(/lib/udev/rules.d/70-qorvin-recorder.rules, for the user at the "
                               "seat) with the recorder's vendor and product ids, or add the "
                               "user to the dialout group (usermod -aG dialout USER, then log in "
                               "again); then plug the recorder in again")
                    .arg(path, reason)};
    // Only a warning: the port exists and its permissions let the user in, so it is usable once
    // the other program lets go.
    if (error == EBUSY)
        return {name, Status::warn,
                QStringLiteral("%1 is busy (%2): another program holds it; close it")
                    .arg(path, reason)};
    // Everything else ends here, such as ENOENT for a link that points nowhere.
    return {name, Status::fail, QStringLiteral("%1 cannot be opened (%2)").arg(path, reason)};
}

QCoro::Task<SetupChecks> checkRecorderPorts() {
    QStringList paths;
    // QDir::System is needed for device nodes and dangling links to be listed; sorting by name
    // keeps the findings in a stable order.
    const QFileInfoList links =
        QDir(QStringLiteral("/dev"))
            .entryInfoList({QStringLiteral("qorvin-recorder-*")},
                           QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    QStringList seen;
    for (const QFileInfo &link : links) {
        paths.append(link.absoluteFilePath());
        // The link's target, used to recognise the same device under its other name. If a link
        // leads to /dev/ttyACM0 and discovery also reports ttyACM0, the port is checked once,
        // under the link's name.
        seen.append(link.canonicalFilePath());
    }
    const std::shared_ptr<RecorderPort> discovery = systemRecorderPort();
    const QString tty = co_await discovery->checktty();
    if (!tty.isEmpty()) {
        const QString found = discovery->devicePath(tty);
        const QString canonical = QFileInfo(found).canonicalFilePath();
        // A path that resolves to nothing is kept, so that checkRecorderPort reports why it cannot
        // be opened instead of the port silently dropping out.
        if (canonical.isEmpty() || !seen.contains(canonical))
            paths.append(found);
    }
    if (paths.isEmpty())
        co_return SetupChecks{{QStringLiteral("recorder port"), Status::warn,
                               QStringLiteral("no recorder is attached: plug one in and run "
                                              "this again to check its port")}};
    SetupChecks checks;
    for (const QString &path : paths)
        checks.push_back(checkRecorderPort(path));
    co_return checks;
}

// Only the start is judged: the exit status and the time limit do not enter the result, so a
// program that prints its usage and exits with an error still passes. `program` is taken by value
// because the coroutine needs it after the wait.
QCoro::Task<SetupCheck> checkAnalysisProgram(QString program) {
    const QString name = QStringLiteral("analysis program");
    // Started without an export, in an empty folder: it should say how it is used and end.
    QTemporaryDir scratch;
    ProcessOptions options;
    // The folder lives until the coroutine ends, so it outlasts the awaited process and is then
    // removed with whatever the program left in it.
    options.workingDirectory = scratch.path();
    options.timeLimit = 10s;
    const ProcessResult result = co_await runProcess(program, {}, options);
    if (!result.started)
        co_return SetupCheck{name, Status::fail,
                             QStringLiteral("%1 does not start (%2): choose a program with "
                                            "qorvin settings set analysis-binary PATH, or go "
                                            "back to the bundled one with qorvin settings "
                                            "unset analysis-binary")
                                 .arg(program, result.errorString)};
    co_return SetupCheck{name, Status::ok, program + QStringLiteral(" starts")};
}

SetupCheck checkRsync() {
    // Searches PATH and gives an empty string when nothing executable is found; otherwise the path
    // becomes the detail, showing which copy would run.
    const QString found = QStandardPaths::findExecutable(QStringLiteral("rsync"));
    if (found.isEmpty())
        return {QStringLiteral("rsync"), Status::fail,
                QStringLiteral("rsync is not installed; SD cards cannot be copied: install it "
                               "(apt-get install rsync)")};
    return {QStringLiteral("rsync"), Status::ok, found};
}

SetupCheck checkFreeSpace(const QString &dataRoot) {
    const QString name = QStringLiteral("free space");
    // The store may not exist yet: its nearest existing folder holds it once made.
    QString existing = dataRoot;
    // Climbs one folder at a time. For /data/qorvin/exports with only /data present it takes two
    // steps and stops at /data. The second condition ends the climb at a path that is its own
    // parent, such as "/".
    while (!QFileInfo::exists(existing) && existing != QFileInfo(existing).path())
        existing = QFileInfo(existing).path();
    const QStorageInfo storage(existing);
    if (!storage.isValid())
        return {name, Status::fail,
                QStringLiteral("%1: its file system cannot be read").arg(dataRoot)};
    // Counts what this user may fill, which can be less than the free total where the file system
    // reserves blocks for root.
    const qint64 available = storage.bytesAvailable();
    const QString detail = QStringLiteral("%1 free for %2").arg(gigabytes(available), dataRoot);
    // The stricter limit is tested first, since anything below it is below the other one too: 0.5
    // GB fails, 5 GB warns, and exactly 10 GB is ok.
    if (available < kFailBelowBytes)
        return {name, Status::fail,
                detail + QStringLiteral(": free space on ") + storage.rootPath()};
    if (available < kWarnBelowBytes)
        return {name, Status::warn,
                detail + QStringLiteral(": a few cards' recordings fill it; free space on ") +
                    storage.rootPath()};
    return {name, Status::ok, detail};
}

} // namespace qorvin::cli
