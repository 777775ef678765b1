#include "auth/jwt_payload.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QStringList>

namespace qorvin {

QJsonObject jwtPayload(const QString &token) {
    const QStringList parts = token.split(u'.');
    if (parts.size() != 3)
        throw TokenFormatError("the token is not three \".\"-separated parts");
    // JSON Web Tokens leave the padding out; the strict decoder wants it.
    QByteArray encoded = parts[1].toLatin1();
    encoded.append((4 - encoded.size() % 4) % 4, '=');
    const auto decoded = QByteArray::fromBase64Encoding(
        encoded, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw TokenFormatError("the token's payload is not base64url");
    const QJsonDocument json = QJsonDocument::fromJson(*decoded);
    if (!json.isObject())
        throw TokenFormatError("the token's payload is not a JSON object");
    return json.object();
}

} // namespace qorvin
