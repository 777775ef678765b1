#pragma once

#include <functional>

class QWidget;

namespace qorvin {

// Runs `apply` now and again each time the interface language changes while `owner` lives,
// so a widget sets its texts in one place and every visible text switches at once.
void onLanguageChange(QWidget *owner, std::function<void()> apply);

// Tells every window that the language changed; each text bound above is set again before
// this returns.
void announceLanguageChange();

} // namespace qorvin
