/*
 * Turns the app's configuration into a list of checks, each with a status and a text that says
 * what to change. checkConfiguration loads the file into Env, which is shared state, and
 * effectiveIdentityAuthority and checkRedirectAddress then read from it, so they reflect that file
 * only when called after the load. A file that cannot be read or sets nothing ends the list at
 * once; otherwise the missing keys and each address get their own entries. Its usable flag sums up
 * whether the configuration can be worked with.
 */
#include "doctor/configuration_checks.h"

#include "auth/oauth_client_config.h"
#include "config/env.h"
#include "config/secure_endpoint.h"
#include "core/development_switches.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>
#include <QUrl>

namespace qorvin::cli {

namespace {

using Status = SetupCheck::Status;

// The address a key names, for the scheme check; empty when the key is not set.
struct NamedAddress {
    QString check;
    // Used only in messages, so it may be a description instead of a key, as with the identity
    // authority, which can come from several keys.
    QString key;
    QString address;
    // A missing optional address only costs a feature.
    QString whenMissing;
};

// An empty address is a warning and an address refused by the scheme check a failure. This
// difference matters to checkConfiguration, which lets only failures count against the
// configuration.
SetupCheck checkAddress(const NamedAddress &named) {
    if (named.address.isEmpty())
        return {named.check, Status::warn,
                QStringLiteral("%1 is not set: %2").arg(named.key, named.whenMissing)};
    // StrictMode keeps QUrl from repairing a malformed address, which would let the check pass
    // judgement on something other than the configured text.
    if (!isSecureEndpoint(QUrl(named.address, QUrl::StrictMode)))
        return {named.check, Status::fail,
                QStringLiteral("%1 is %2: make it an https address (plain http only on this "
                               "machine's loopback)")
                    .arg(named.key, named.address)};
    return {named.check, Status::ok, named.address};
}

} // namespace

// The first source that gives a value wins: the development variable, taken exactly as it is, then
// the configured authority, then one built from the tenant and the policy.
QString effectiveIdentityAuthority() {
    if (const std::optional<QString> development = developmentVariable("QORVIN_IDENTITY_AUTHORITY"))
        return *development;
    QString configured = Env::textOf("AZURE_AUTHORITY").trimmed();
    // All trailing slashes go, so "host/tenant//" becomes "host/tenant". A value made of slashes
    // alone ends up empty and falls through to the built authority.
    while (configured.endsWith(u'/'))
        configured.chop(1);
    if (!configured.isEmpty())
        return configured;
    return b2cAuthority(Env::azureTenant(), Env::azureB2cPolicy());
}

SetupChecks checkConfiguration(const QString &path, bool &usable) {
    // Set before anything can fail, so the early returns below leave it false without having to
    // say so.
    usable = false;
    // The absolute form is for the messages, so the user sees which file is meant even when a
    // relative path was given.
    const QString file = QFileInfo(path).absoluteFilePath();
    try {
        Env::init(path);
    } catch (const EnvError &error) {
        return {{QStringLiteral("configuration file"), Status::fail,
                 QString::fromUtf8(error.what()) +
                     QStringLiteral(": make it a file the users of this computer can read")}};
    }
    if (!Env::isConfigured())
        return {{QStringLiteral("configuration file"), Status::fail,
                 QStringLiteral("%1 is absent or sets no key, so the app contacts no server: set "
                                "the organisation's keys in it (its comments name them)")
                     .arg(file)}};
    SetupChecks checks{
        {QStringLiteral("configuration file"), Status::ok, QStringLiteral("reads ") + file}};

    // All missing keys share one entry, worded for one or several: "A not set: set it in ..." or
    // "A, B not set: set them in ...".
    const QStringList missing = Env::missingKeys();
    checks.push_back(missing.isEmpty()
                         ? SetupCheck{QStringLiteral("configuration keys"), Status::ok,
                                      QStringLiteral("every key the app needs is set")}
                         : SetupCheck{QStringLiteral("configuration keys"), Status::fail,
                                      QStringLiteral("%1 not set: set %2 in %3")
                                          .arg(missing.join(QStringLiteral(", ")),
                                               missing.size() == 1 ? QStringLiteral("it")
                                                                   : QStringLiteral("them"),
                                               file)});

    // The GraphQL address is percent-decoded first, because in encoded form its "://" would read
    // "%3A%2F%2F" and no scheme would be found.
    const NamedAddress addresses[] = {
        {QStringLiteral("graphql address"), QStringLiteral("BASEURL_GRAPHQL"),
         QUrl::fromPercentEncoding(Env::textOf("BASEURL_GRAPHQL").toUtf8()),
         QStringLiteral("nothing can be looked up on the FHIR server")},
        {QStringLiteral("identity address"), QStringLiteral("the identity authority"),
         effectiveIdentityAuthority(), QStringLiteral("nobody can sign in")},
        {QStringLiteral("web site address"), QStringLiteral("WEBSITE_BASE_URL"),
         Env::textOf("WEBSITE_BASE_URL"),
         QStringLiteral("the help, privacy and terms pages stay empty (optional)")},
        {QStringLiteral("firmware page address"), QStringLiteral("FIRMWARE_RELEASES_URL"),
         Env::textOf("FIRMWARE_RELEASES_URL"),
         QStringLiteral("the firmware page's link leads nowhere (optional)")},
    };
    bool secure = true;
    for (const NamedAddress &named : addresses) {
        SetupCheck check = checkAddress(named);
        // Read before the check is moved into the list on the next line. A warning leaves the flag
        // true: an address that is not set is no insecure address, and required keys are covered
        // by the missing list.
        secure = secure && check.status != Status::fail;
        checks.push_back(std::move(check));
    }
    usable = missing.isEmpty() && secure;
    return checks;
}

// Looks at the form of the address first and then tries the port, since a port can only be tried
// on a valid loopback address.
SetupCheck checkRedirectAddress() {
    const QString name = QStringLiteral("redirect address");
    const QString configured = Env::azureRedirectUri();
    const QUrl redirect(configured, QUrl::StrictMode);
    const QString host = redirect.host();
    const QHostAddress address = host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
                                     ? QHostAddress(QHostAddress::LocalHost)
                                     : QHostAddress(host);
    // port() gives -1 when the address names none, so a port has to be written out even though
    // http has a default one.
    if (!redirect.isValid() || redirect.scheme() != u"http" || address.isNull() ||
        !address.isLoopback() || redirect.port() <= 0)
        return {name, Status::fail,
                QStringLiteral("AZURE_REDIRECT_URI is \"%1\": make it a loopback address with a "
                               "port, such as http://127.0.0.1:8765/callback, and register it "
                               "for the app at the identity provider")
                    .arg(configured)};
    // Listening is the test itself. The probe is a local, so the port is released again on return,
    // and the answer holds only for the moment of the check.
    QTcpServer probe;
    if (!probe.listen(address, quint16(redirect.port())))
        return {name, Status::fail,
                QStringLiteral("port %1 of %2 cannot be used (%3): another program holds it "
                               "(ss -ltnp names it); stop it, or choose another port in "
                               "AZURE_REDIRECT_URI and register that address at the identity "
                               "provider")
                    .arg(redirect.port())
                    .arg(address.toString(), probe.errorString())};
    return {name, Status::ok, configured + QStringLiteral(" (port free)")};
}

} // namespace qorvin::cli
