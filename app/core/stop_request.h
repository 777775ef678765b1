#pragma once

#include <QObject>

namespace qorvin {

// Asks work that is under way to end early. The work checks `isRequested()` between steps and
// listens to `requested()` to end a step it is waiting on (a child process, a serial try).
// Once requested it stays requested.
class StopRequest : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isRequested() const { return requested_; }
    void request() {
        if (requested_)
            return;
        requested_ = true;
        Q_EMIT requested();
    }

signals:
    void requested();

private:
    bool requested_ = false;
};

} // namespace qorvin
