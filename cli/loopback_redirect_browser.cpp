/*
 * Carries a sign-in through a browser the program does not control: it checks the redirect
 * address, listens on it, prints the provider's address and suspends until the listener ends.
 * Listening starts before the address is shown, so a quick redirect finds the port open. A bad
 * address, a failed listen and a timeout each give an empty result after a message on stderr.
 */
#include "loopback_redirect_browser.h"

#include "auth/loopback_redirect_listener.h"
#include "cli_context.h"
#include "core/signal_wait.h"
#include "event_output.h"

#include <QDeadlineTimer>
#include <QUrlQuery>

namespace qorvin::cli {

QCoro::Task<std::optional<QUrl>> LoopbackRedirectBrowser::browse(QUrl authorizeUrl,
                                                                 QUrl redirectUri) {
    if (!LoopbackRedirectListener::loopbackAddress(redirectUri)) {
        err() << "qorvin: AZURE_REDIRECT_URI must be an http address on this machine's loopback "
                 "with a port for the command line to receive the sign-in"
              << Qt::endl;
        co_return std::nullopt;
    }
    // The sign-in's own state, which the redirect must carry back.
    const QString state =
        QUrlQuery(authorizeUrl).queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    LoopbackRedirectListener listener(redirectUri, state);
    // The deadline starts here, so the 300000 ms include the user's time in the browser.
    if (!listener.listen(QDeadlineTimer(kTimeoutMs))) {
        err() << "qorvin: cannot listen on " << redirectUri.toString() << ": "
              << listener.errorString() << Qt::endl;
        co_return std::nullopt;
    }
    // For the person at the keyboard; with --json standard output carries the events only.
    QTextStream &prompt = jsonOutput() ? err() : out();
    prompt << "Open this address in a browser to sign in:" << Qt::endl
           << authorizeUrl.toString(QUrl::FullyEncoded) << Qt::endl;
    SignalWait ended(&listener, &LoopbackRedirectListener::ended);
    co_await ended;
    // The wait also ends when time runs out, so a redirect must be tested for.
    if (!listener.redirected()) {
        err() << "qorvin: no sign-in arrived in time" << Qt::endl;
        co_return std::nullopt;
    }
    const QUrl redirected = *listener.redirected();
    co_return redirected;
}

} // namespace qorvin::cli
