#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QWidget;

namespace qorvin::shell {

// Measures start-up from inside the app: the time from process start to the first painted
// frame of the root screen (a paint of the root or of any widget inside it: an opaque page such
// as the sign-in page covers the root, which then gets no paint of its own), and the resident
// memory once the app has settled. Both are written to the log; with `quitAfterReport` the app
// then ends (for timing runs).
//
// With `signInFirst` the idle memory is taken after a sign-in: the measure presses "Login"
// itself and waits for the signed-in screen (a provider that signs in without a form, as the
// stand-in does, needs nobody at the keyboard). The memory of the processes the app started
// (the web engine's helpers) is reported beside the app's own.
class StartupMetrics : public QObject {
    Q_OBJECT
public:
    enum class Idle { asStarted, afterSignIn };

    StartupMetrics(QWidget *root, bool quitAfterReport, Idle idle = Idle::asStarted,
                   QObject *parent = nullptr);

    // Milliseconds since the process started.
    static double millisecondsSinceProcessStart();
    // Resident set size in MiB, or -1 where it cannot be read.
    static double residentMegabytes();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void afterFirstPaint();
    void signIn();
    void waitForSignedIn();
    // Keeps the most memory the app's child processes held while signing in.
    void sampleHelpers();
    void settleAndReport();
    void reportMemory();
    void report(const QString &line);

    QPointer<QWidget> root_;
    bool quitAfterReport_;
    Idle idle_;
    bool painted_ = false;
    bool loginPressed_ = false;
    QElapsedTimer signInClock_;
    int signInHelpers_ = 0;
    double signInHelperMegabytes_ = 0;
};

} // namespace qorvin::shell
