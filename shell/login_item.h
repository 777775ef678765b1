#pragma once

#include <QString>

#include <optional>

namespace qorvin::shell {

// Whether the application starts when the user logs in. On Linux an XDG autostart entry
// ("$XDG_CONFIG_HOME/autostart/qorvin-researcher.desktop") that starts `program`.
class LoginItem {
public:
    explicit LoginItem(QString program);

    static QString autostartFile();

    bool isEnabled() const;
    // Registers (true) or unregisters (false). Failures are logged, as the channel's only caller
    // learns of them by asking isEnabled() again; returns the failure for tests.
    std::optional<QString> setEnabled(bool enabled) const;

    // The desktop entry's text for `program`, or nothing when the path cannot be written in one
    // (it holds a line break).
    static std::optional<QString> desktopEntry(const QString &program);

private:
    std::optional<QString> write() const;
    std::optional<QString> remove() const;

    QString program_;
};

} // namespace qorvin::shell
