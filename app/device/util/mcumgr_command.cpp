#include "device/util/mcumgr_command.h"

#include <QDebug>
#include <QFileInfo>

namespace qorvin {

namespace {

const QLatin1String kDevPrefix("dev=");
const QLatin1String kBaudSuffix(",baud=115200");

} // namespace

QStringList connectionArguments(const QString &devicePath) {
    return {QStringLiteral("--conntype"), QStringLiteral("serial"), QStringLiteral("--connstring"),
            kDevPrefix + devicePath + kBaudSuffix};
}

QString connectionPort(const QStringList &conn) {
    QString text = conn.value(3);
    if (text.startsWith(kDevPrefix))
        text.remove(0, kDevPrefix.size());
    if (text.endsWith(kBaudSuffix))
        text.chop(kBaudSuffix.size());
    return text;
}

std::chrono::milliseconds McumgrTimeLimits::forCommand(const QStringList &words) const {
    if (words.size() == 3 && words.at(0) == u"image" && words.at(1) == u"upload" &&
        uploadBytesPerSecond > 0) {
        const qint64 size = QFileInfo(words.at(2)).size();
        return perCommand + std::chrono::milliseconds(size * 1000 / uploadBytesPerSecond);
    }
    return perCommand;
}

QCoro::Task<ProcessResult> runMcumgr(QString executable, QStringList conn, QStringList words,
                                     McumgrTimeLimits limits, QPointer<StopRequest> stop) {
    ProcessOptions options;
    options.timeLimit = limits.forCommand(words);
    options.stop = std::move(stop);
    ProcessResult result = co_await runProcess(std::move(executable), conn + words, options);
    if (result.timedOut)
        qDebug().noquote() << QStringLiteral("mcumgr %1 did not end within %2 s and was stopped")
                                  .arg(words.join(u' '))
                                  .arg(options.timeLimit.count() / 1000.0);
    co_return result;
}

} // namespace qorvin
