#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QUrl>

#include <memory>

namespace qorvin::test {

// The stand-in FHIR GraphQL server and identity provider (tests/servers/serve.mjs), started on
// 127.0.0.1 with free ports and stopped with this object.
class StandInServers {
public:
    StandInServers();
    ~StandInServers();

    QUrl graphqlUrl() const { return graphql_; }
    // The B2C authority base: "<authority>/oauth2/v2.0/authorize" and ".../token".
    QString identityAuthority() const { return identity_; }

    // Shapes what the servers do next (see serve.mjs): tokenExpiresIn, isForgotPassword,
    // meNull, graphqlError, user, reset.
    void control(const QJsonObject &change);
    // Every GraphQL request seen since the last reset: {authorization, query, variables}.
    QJsonArray requests();

private:
    QByteArray http(const QByteArray &method, const QUrl &url, const QByteArray &body);

    std::unique_ptr<QProcess> process_;
    QUrl graphql_;
    QString identity_;
    QUrl control_;
};

} // namespace qorvin::test
