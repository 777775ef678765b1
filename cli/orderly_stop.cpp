#include "orderly_stop.h"

#include "cli_context.h"
#include "core/process_runner.h"
#include "event_output.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace qorvin::cli {

namespace {

constexpr int kGraceMs = 10000;
int signalPipe[2] = {-1, -1};
int receivedSignal = 0;

void onSignal(int signal) {
    static volatile std::sig_atomic_t received = 0;
    if (received)
        ::_exit(128 + signal);
    received = 1;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

} // namespace

void installOrderlyStop() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    // Owned by the application, so it goes with it.
    auto *notifier =
        new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier] {
        char signal = 0;
        if (::read(signalPipe[0], &signal, 1) != 1)
            return;
        notifier->setEnabled(false);
        receivedSignal = signal;
        stopEventOutput();
        err() << "qorvin: stopping" << Qt::endl;
        stopChildProcesses();
        QTimer::singleShot(kGraceMs, [signal] { ::_exit(128 + signal); });
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

int stopSignal() {
    return receivedSignal;
}

} // namespace qorvin::cli
