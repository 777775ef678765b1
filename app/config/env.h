#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace qorvin {

class EnvError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The deployment configuration, read once at start-up: the organisation's file in a release
// build, the ".env" among the assets (the stand-in servers) in a development build.
class Env {
public:
    // Parses the configuration text; keys keep their first occurrence.
    static QHash<QString, QString> parse(const QString &text);

    // Loads the file at `path`. A file that is absent or sets no key (every line commented out,
    // as packaged) loads as no configuration: isConfigured() is then false and nothing may be
    // contacted. A file that cannot be read fails with an EnvError naming it.
    static void init(const QString &path = defaultPath());
    // Loads already-read text; used by tests and by init.
    static void initFromText(const QString &text, const QString &path = {});
    static bool isLoaded();
    // Whether the loaded file sets at least one key.
    static bool isConfigured();
    // The file the configuration was loaded from; empty for text.
    static QString path();
    // The organisation's file (/etc/qorvin-researcher/qorvin.env in the package) in a build that
    // has one, else the ".env" among the assets (development: the stand-in servers).
    static QString defaultPath();
    // Every key that is set and names an address is https or plain http to this machine's
    // loopback; fails with an EnvError naming the first key that is not.
    static void requireSecureEndpoints();
    // The keys the app cannot work without that the configuration leaves empty: the GraphQL
    // endpoint, the identity provider (AZURE_AUTHORITY, or AZURE_TENANT and AZURE_B2C_POLICY)
    // and the app's registration there.
    static QStringList missingKeys();
    // A key's text as the file sets it (after interpolation), unchecked; empty when not set.
    // For reports on the configuration itself, not for using it.
    static QString textOf(const char *key);

    // Endpoint of the GraphQL server, percent-decoded. Fails with an EnvError naming the key
    // when it is missing, or when it is neither https nor on this machine's loopback.
    static QString baseUrlGraphQl();
    static bool exposeLogs();
    static QString azureClientId();
    static QString azureScope();
    static QString azureTenant();
    static QString azureTokenIdentifier();
    static QString azureRedirectUri();
    static QString azureB2cPolicy();
    // The identity provider's authority (custom domains), without a trailing slash; absent when
    // not set, which means the one built from the tenant and policy. Fails with an EnvError
    // naming the key when it is neither https nor on this machine's loopback.
    static std::optional<QString> azureAuthority();
    // Web site holding the help, privacy and terms documents; empty when not set. Fails with an
    // EnvError naming the key when it is neither https nor on this machine's loopback.
    static QString websiteBaseUrl();
    // Page listing released firmware; empty when not set, held to https the same way.
    static QString firmwareReleasesUrl();

private:
    static QString value(const char *key, const QString &fallback = {});
};

} // namespace qorvin
