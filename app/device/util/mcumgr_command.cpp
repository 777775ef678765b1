#include "device/util/mcumgr_command.h"

namespace qorvin {

QStringList connectionArguments(const QString &devicePath) {
    return {QStringLiteral("--conntype"), QStringLiteral("serial"), QStringLiteral("--connstring"),
            QStringLiteral("dev=") + devicePath + QStringLiteral(",baud=115200")};
}

QCoro::Task<ProcessResult> runMcumgr(QString executable, QStringList conn, QStringList words) {
    co_return co_await runProcess(std::move(executable), conn + words);
}

} // namespace qorvin
