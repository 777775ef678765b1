#pragma once

#include <QJsonObject>
#include <QString>

#include <stdexcept>

namespace qorvin {

class TokenFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The payload of a JSON Web Token: the second of three "."-separated parts, base64url-encoded
// JSON that must be an object. The signature is not checked: the token is the provider's answer
// to our own request, and only its expiry and flags are read. Fails with TokenFormatError.
QJsonObject jwtPayload(const QString &token);

} // namespace qorvin
