#pragma once

#include "core/process_runner.h"
#include "device/recorder/recorder_commands.h"
#include "device/util/mcumgr_command.h"

#include <QStringList>

namespace qorvin {

// The recorder reached through the `mcumgr` tool: every command is the tool's command line
// after the connection arguments, read as before (exit code 0 is success; standard error with
// "NMP" means busy; the outputs through the device and firmware readers). Each run is bounded by
// the time limits; one past its bound fails like any failing command.
class McumgrRecorderCommands : public RecorderCommands {
public:
    McumgrRecorderCommands(QString executable, QStringList conn, McumgrTimeLimits limits = {});

    QString transportName() const override { return QStringLiteral("mcumgr"); }
    QCoro::Task<> prepare() override;
    QCoro::Task<RecorderAnswer<double>> readVoltage() override;
    QCoro::Task<RecorderAnswer<QString>> readCpuID() override;
    QCoro::Task<RecorderAnswer<RecorderImages>> listImages() override;
    QCoro::Task<RecorderReply> upload(QString imagePath, UploadProgress progress) override;
    QCoro::Task<RecorderReply> testImage(QString hash) override;
    QCoro::Task<RecorderReply> confirmImage(QString hash) override;
    QCoro::Task<RecorderReply> reset() override;
    QCoro::Task<RecorderReply> echo(QString text) override;
    QCoro::Task<RecorderReply> setTimeNow() override;
    void abandon() override { abandoned_.request(); }

    // How a finished run of the tool reads as a reply.
    static RecorderReply replyOf(const QString &executable, const ProcessResult &result);

private:
    QCoro::Task<RecorderReply> run(QStringList words, QString *output = nullptr);
    // Runs a query and reads its answer from the tool's output when it succeeded.
    template <typename T>
    QCoro::Task<RecorderAnswer<T>> ask(QStringList command, T (*parse)(const QString &));

    QString executable_;
    QStringList conn_;
    McumgrTimeLimits limits_;
    StopRequest abandoned_;
};

} // namespace qorvin
