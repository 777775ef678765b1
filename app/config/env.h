#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace qorvin {

class EnvError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The deployment configuration, read once at start-up from the ".env" file among the assets.
class Env {
public:
    // Parses the configuration text; keys keep their first occurrence.
    static QHash<QString, QString> parse(const QString &text);

    // Loads the file at `path` (by default ".env" in the assets folder). A missing, unreadable
    // or empty file fails with an EnvError naming the problem.
    static void init(const QString &path = defaultPath());
    // Loads already-read text; used by tests and by init.
    static void initFromText(const QString &text);
    static bool isLoaded();
    // The organisation's file (/etc/qorvin-researcher/qorvin.env in the package) when it holds
    // at least one key, else the ".env" among the assets.
    static QString defaultPath();
    // The choice defaultPath makes, between any two files; an empty organisation path means the
    // build has none.
    static QString chooseConfigurationFile(const QString &organisationFile,
                                           const QString &packagedFile);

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
    // Web site holding the help, privacy and terms documents.
    static QString websiteBaseUrl();
    // Page listing released firmware.
    static QString firmwareReleasesUrl();

private:
    static QString value(const char *key, const QString &fallback = {});
};

} // namespace qorvin
