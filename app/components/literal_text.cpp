#include "components/literal_text.h"

#include <QAbstractButton>

namespace qorvin {

QString escapeMnemonics(const QString &text) {
    QString escaped = text;
    escaped.replace(u'&', QStringLiteral("&&"));
    return escaped;
}

void setButtonText(QAbstractButton *button, const QString &text) {
    button->setText(escapeMnemonics(text));
}

} // namespace qorvin
