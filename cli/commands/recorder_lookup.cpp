/*
 * Runs one device check for a command and turns its outcome into either something usable or an
 * error event with an exit status. lookForRecorder creates the DeviceCubit, waits for its check to
 * end and takes a state that is still initial as a recorder that could not be read.
 * connectedRecorder builds on it and adds a second failure, a check that ended without a
 * connection. The option helpers turn the text of --transport into the optional value both lookups
 * take.
 */
#include "commands/recorder_lookup.h"

#include "cli_context.h"
#include "core/signal_wait.h"
#include "device/device_cubit.h"
#include "event_output.h"
#include "utils/terminal_text.h"

namespace qorvin::cli {

namespace {

// A problem in the device layer's words ("the recorder on X does not answer: ...") as a
// sentence of its own.
QString sentence(QString text) {
    // Trimming comes first, so the capital falls on the first letter and a trailing line break
    // cannot hide a full stop from the test below: " no answer\n" becomes "No answer."
    text = text.trimmed();
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    if (!text.endsWith(u'.'))
        text += u'.';
    return text;
}

} // namespace

QCoro::Task<std::unique_ptr<DeviceCubit>>
lookForRecorder(RecorderLocking lock, std::optional<RecorderTransport> transport,
                int *failureCode) {
    DeviceCubitOptions options;
    options.lock = std::move(lock);
    options.transport = transport;
    // One check, not a watch: a busy recorder gets one more chance, not a minute of them.
    options.nmpRetryLimit = 1;
    // The check is started by hand below, once something waits for its end.
    options.checkOnCreation = false;
    auto cubit = std::make_unique<DeviceCubit>(options);
    {
        // Made before the check starts, so a check that ends at once is seen too.
        SignalWait checkEnded(cubit.get(), &DeviceCubit::checkEnded);
        cubit->checkForDevice();
        co_await checkEnded;
    }

    // A check that ended normally has left the initial state, connected or not, so an initial
    // state here means the recorder could not be read.
    if (cubit->state().isInitial()) {
        const RecorderProblemKind kind = cubit->recorderProblemKind();
        // Both kinds share one exit status; every other kind counts as no recorder reachable.
        const int code = kind == RecorderProblemKind::busy || kind == RecorderProblemKind::operation
                             ? kRecorderBusy
                             : kNoRecorder;
        if (failureCode)
            *failureCode = code;
        if (!cubit->recorderProblem().isEmpty())
            failWith(sentence(cubit->recorderProblem()), code);
        else
            failWith(QStringLiteral("The recorder did not answer. Unplug it and plug it in again, "
                                    "then try again (QORVIN_VERBOSE=1 shows what it said)."),
                     code);
        // The error event is already out, so a caller that gets null only has to stop.
        co_return std::unique_ptr<DeviceCubit>();
    }
    co_return cubit;
}

QCoro::Task<std::optional<QStringList>>
connectedRecorder(RecorderLocking lock, std::optional<RecorderTransport> transport,
                  int *failureCode) {
    const std::unique_ptr<DeviceCubit> cubit =
        co_await lookForRecorder(std::move(lock), transport, failureCode);
    if (!cubit)
        co_return std::nullopt;
    // The holder is closed here because only the connection arguments leave this function.
    cubit->close();
    const device_state::Connected *connected = cubit->state().connected();
    if (!connected) {
        if (failureCode)
            *failureCode = kNoRecorder;
        failWith(QStringLiteral("No recorder is connected. Plug it in with its USB cable and "
                                "switch it on, then try again."),
                 kNoRecorder);
        co_return std::nullopt;
    }
    // Copied out before the holder, a local of this coroutine, is destroyed.
    const QStringList conn = connected->conn;
    co_return conn;
}

QCommandLineOption transportOption() {
    return QCommandLineOption(
        QStringLiteral("transport"),
        QStringLiteral("How to reach the recorder: mcumgr (the tool) or native (the built-in "
                       "client). Default: the tool if it can run, else native."),
        QStringLiteral("mcumgr|native"));
}

std::variant<std::optional<RecorderTransport>, QString>
chosenTransport(const QCommandLineParser &parser, const QCommandLineOption &option) {
    if (!parser.isSet(option))
        return std::optional<RecorderTransport>();
    const QString text = parser.value(option);
    const std::optional<RecorderTransport> transport = parseRecorderTransport(text);
    // The text goes back as the second alternative of the variant, so the caller can tell a wrong
    // value from an option that was not given.
    if (!transport)
        return QStringLiteral("unknown transport: %1 (mcumgr or native)").arg(text);
    return transport;
}

} // namespace qorvin::cli
