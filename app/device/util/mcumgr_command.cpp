#include "device/util/mcumgr_command.h"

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

QCoro::Task<ProcessResult> runMcumgr(QString executable, QStringList conn, QStringList words) {
    co_return co_await runProcess(std::move(executable), conn + words);
}

} // namespace qorvin
