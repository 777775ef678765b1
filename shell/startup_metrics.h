#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace qorvin::shell {

// Measures start-up from inside the app: the time from process start to the first painted
// frame of the root screen (a paint of the root or of any widget inside it: an opaque page such
// as the sign-in page covers the root, which then gets no paint of its own), and the resident
// memory once the app has settled. Both are
// written to the log; with `quitAfterReport` the app then ends (for timing runs).
class StartupMetrics : public QObject {
    Q_OBJECT
public:
    StartupMetrics(QWidget *root, bool quitAfterReport, QObject *parent = nullptr);

    // Milliseconds since the process started.
    static double millisecondsSinceProcessStart();
    // Resident set size in MiB, or -1 where it cannot be read.
    static double residentMegabytes();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reportMemory();

    QPointer<QWidget> root_;
    bool quitAfterReport_;
    bool painted_ = false;
};

} // namespace qorvin::shell
