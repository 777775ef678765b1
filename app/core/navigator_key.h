#pragma once

#include "core/job_settings.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>

namespace qorvin {

class AuthorizationBrowser;
class SettingsCubit;

// What code outside the screens reaches through the root navigator key: the settings store, the
// snack-bar messenger, navigation and the page that shows the identity provider's sign-in. The
// root screen is one; the command line installs a headless one.
class RootContext {
public:
    virtual ~RootContext() = default;
    virtual SettingsCubit &settings() = 0;
    // The settings the jobs read, taken from `settings()` (defined beside the settings store).
    JobSettings jobSettings();
    // A message at the bottom of the window: error colour when `isError`, primary otherwise.
    virtual void showMessage(const QString &text, bool isError) = 0;
    // The same for a message that stays a given time; contexts without a timed bar ignore it.
    virtual void showMessageFor(const QString &text, bool isError, std::chrono::milliseconds) {
        showMessage(text, isError);
    }
    // Replaces the page stack by the location's pages; nothing where there are no pages.
    virtual void go(const QString &) {}
    // Where the identity provider's page opens; none where nothing can show it.
    virtual AuthorizationBrowser *authorizationBrowser() { return nullptr; }
};

// The root navigator key: a weak reference to the current root context. Absent means there is
// no context (nothing mounted yet, or it has gone).
class NavigatorKey {
public:
    RootContext *currentContext() const { return owner_ ? context_ : nullptr; }
    // `owner` is the QObject whose lifetime bounds the context (usually the context itself).
    void attach(QObject *owner, RootContext *context) {
        owner_ = owner;
        context_ = context;
    }

private:
    QPointer<QObject> owner_;
    RootContext *context_ = nullptr;
};

} // namespace qorvin
