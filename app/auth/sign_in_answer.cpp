#include "auth/sign_in_answer.h"

#include <QString>

namespace qorvin {

SignInAnswer readSignInAnswer(QByteArrayView line) {
    const QString text = QString::fromUtf8(line).trimmed();
    const QString answer = text.section(u' ', 0, 0);
    const QString rest = text.section(u' ', 1);
    SignInAnswer read;
    if (answer == QLatin1String("loaded")) {
        read.kind = SignInAnswer::Kind::loaded;
        read.loadedOk = rest == QLatin1String("1");
    } else if (answer == QLatin1String("redirect")) {
        read.kind = SignInAnswer::Kind::redirect;
        read.redirect = QUrl(rest, QUrl::StrictMode);
    } else if (answer == QLatin1String("closed")) {
        read.kind = SignInAnswer::Kind::closed;
    }
    return read;
}

} // namespace qorvin
