#pragma once

#include <QObject>

#include <utility>

namespace qorvin {

// Non-template base so widgets can connect to any holder's change signal.
class StateHolderBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isClosed() const { return closed_; }
    // After close() nothing is published any more; listeners stay connected but hear nothing.
    void close() { closed_ = true; }

signals:
    void changed();

protected:
    bool closed_ = false;
};

// Holds one immutable state value and publishes each new one. A value equal to the current one
// is not published again once anything has been published, so listeners only hear real changes.
template <typename S> class StateHolder : public StateHolderBase {
public:
    explicit StateHolder(S initial, QObject *parent = nullptr)
        : StateHolderBase(parent)
        , state_(std::move(initial)) {}

    const S &state() const { return state_; }

    // Named after the publishing verb of the state-holder pattern; Qt's `emit` keyword is
    // disabled project-wide (QT_NO_EMIT / Q_EMIT) so the name is free.
    void emit(S next) {
        if (closed_)
            return;
        if (published_ && next == state_)
            return;
        state_ = std::move(next);
        published_ = true;
        onPublished(state_);
        Q_EMIT changed();
    }

protected:
    // Hook for subclasses that observe their own publications (job logging, for example).
    virtual void onPublished(const S &) {}

    // For holders that publish every value (the authentication holder) regardless of equality.
    void publishAlways(S next) {
        if (closed_)
            return;
        state_ = std::move(next);
        published_ = true;
        onPublished(state_);
        Q_EMIT changed();
    }

private:
    S state_;
    bool published_ = false;
};

} // namespace qorvin
