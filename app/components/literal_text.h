#pragma once

#include <QString>

class QAbstractButton;

namespace qorvin {

// Catalogue texts are shown as they are: a button would otherwise take "&" as a shortcut
// marker and draw "Terms & Conditions" as "Terms _Conditions".
QString escapeMnemonics(const QString &text);

// Sets a button's label to exactly `text`.
void setButtonText(QAbstractButton *button, const QString &text);

} // namespace qorvin
