#pragma once

#include <QString>

#include <chrono>

class QWidget;

namespace qorvin {

// The window that dialogs of the device page open on: the root screen's when the navigator key
// has one, else `fallback`'s own window.
QWidget *rootWindow(QWidget *fallback);

// A snack-bar message through the root context; nothing when there is none.
void showPageMessage(const QString &text, bool isError);
// The same, staying `shownFor`.
void showPageMessage(const QString &text, bool isError, std::chrono::milliseconds shownFor);

} // namespace qorvin
