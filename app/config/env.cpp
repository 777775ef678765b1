#include "config/env.h"

#include "config/secure_endpoint.h"
#include "core/app_paths.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include <array>
#include <optional>

namespace qorvin {

namespace {

std::optional<QHash<QString, QString>> &loaded() {
    static std::optional<QHash<QString, QString>> values;
    return values;
}

QString &loadedPath() {
    static QString path;
    return path;
}

// Set only when the file names one; each is checked by requireSecureEndpoints.
constexpr std::array kAddressKeys{"AZURE_AUTHORITY", "WEBSITE_BASE_URL", "FIRMWARE_RELEASES_URL"};

// A hash sign starts a comment only when no quote character follows it.
QString stripCommentUnlessQuoted(const QString &line) {
    static const QRegularExpression comment(QStringLiteral("#[^'\"]*$"));
    return QString(line).remove(comment).trimmed();
}

QString stripAnyComment(const QString &text) {
    static const QRegularExpression comment(QStringLiteral("#.*$"));
    return QString(text).remove(comment).trimmed();
}

QString stripExportPrefix(const QString &key) {
    static const QRegularExpression exportPrefix(QStringLiteral("^\\s*export\\s+"));
    return QString(key).remove(exportPrefix).trimmed();
}

// Replaces $KEY and ${KEY} with earlier values; \$ stays for the caller to unescape.
QString interpolate(const QString &value, const QHash<QString, QString> &earlier) {
    static const QRegularExpression variable(
        QStringLiteral("(\\\\)?\\$(\\{)?([A-Za-z_][A-Za-z0-9_]*)(\\})?"));
    QString out;
    qsizetype last = 0;
    auto it = variable.globalMatch(value);
    while (it.hasNext()) {
        const auto match = it.next();
        out += value.mid(last, match.capturedStart() - last);
        const bool escaped = match.capturedLength(1) > 0;
        const bool openBrace = match.capturedLength(2) > 0;
        const bool closeBrace = match.capturedLength(4) > 0;
        if (escaped || openBrace != closeBrace) {
            out += match.captured(0);
        } else {
            out += earlier.value(match.captured(3));
        }
        last = match.capturedEnd();
    }
    out += value.mid(last);
    return out;
}

struct ParsedLine {
    QString key;
    QString value;
};

std::optional<ParsedLine> parseLine(const QString &rawLine,
                                    const QHash<QString, QString> &earlier) {
    const QString line = stripCommentUnlessQuoted(rawLine.trimmed());
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    const QString key = stripExportPrefix(line.left(equals));
    if (key.isEmpty())
        return std::nullopt;

    QString value = line.mid(equals + 1).trimmed();
    const QChar quote = value.size() >= 2 && (value.front() == u'\'' || value.front() == u'"') &&
                                value.back() == value.front()
                            ? value.front()
                            : QChar();
    if (quote == u'\'') {
        value = value.mid(1, value.size() - 2).replace(QStringLiteral("\\'"), QStringLiteral("'"));
        return ParsedLine{key, value};
    }
    if (quote == u'"') {
        value = value.mid(1, value.size() - 2)
                    .replace(QStringLiteral("\\\""), QStringLiteral("\""))
                    .replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    } else {
        value = stripAnyComment(value);
    }
    value = interpolate(value, earlier).replace(QStringLiteral("\\$"), QStringLiteral("$"));
    return ParsedLine{key, value};
}

} // namespace

QHash<QString, QString> Env::parse(const QString &text) {
    QHash<QString, QString> values;
    const QStringList lines = text.split(u'\n');
    for (const QString &line : lines) {
        auto parsed = parseLine(line, values);
        if (parsed && !values.contains(parsed->key))
            values.insert(parsed->key, parsed->value);
    }
    return values;
}

QString Env::defaultPath() {
    // A release build never falls back to a packaged file: no identity provider or server is
    // contacted until the organisation has named its own.
    const QString organisationFile = QStringLiteral(QORVIN_ORGANISATION_CONFIG);
    return organisationFile.isEmpty() ? AppPaths::assetsDir() + QStringLiteral("/.env")
                                      : organisationFile;
}

void Env::init(const QString &path) {
    QFile file(path);
    if (!file.exists()) {
        initFromText({}, path);
        return;
    }
    // An unreadable file is still the organisation's choice: say why, rather than start as if
    // there were none.
    if (!file.open(QIODevice::ReadOnly))
        throw EnvError("The configuration file cannot be read: " + path.toStdString() + " (" +
                       file.errorString().toStdString() + ")");
    initFromText(QString::fromUtf8(file.readAll()), path);
}

void Env::initFromText(const QString &text, const QString &path) {
    loaded() = parse(text);
    loadedPath() = path;
}

bool Env::isLoaded() {
    return loaded().has_value();
}

bool Env::isConfigured() {
    return loaded() && !loaded()->isEmpty();
}

QString Env::path() {
    return loadedPath();
}

void Env::requireSecureEndpoints() {
    if (!loaded())
        throw EnvError("The configuration has not been loaded");
    if (loaded()->contains(QStringLiteral("BASEURL_GRAPHQL")))
        baseUrlGraphQl();
    for (const char *key : kAddressKeys) {
        const QString address = value(key);
        if (!address.isEmpty())
            requireSecureEndpoint(key, address);
    }
}

QString Env::textOf(const char *key) {
    return value(key);
}

QStringList Env::missingKeys() {
    QStringList missing;
    const auto check = [&missing](const char *key) {
        if (value(key).trimmed().isEmpty())
            missing.append(QString::fromLatin1(key));
    };
    check("BASEURL_GRAPHQL");
    if (value("AZURE_AUTHORITY").trimmed().isEmpty()) {
        check("AZURE_TENANT");
        check("AZURE_B2C_POLICY");
    }
    check("AZURE_CLIENT_ID");
    check("AZURE_SCOPE");
    check("AZURE_REDIRECT_URI");
    check("AZURE_TOKEN_IDENTIFIER");
    return missing;
}

QString Env::value(const char *key, const QString &fallback) {
    if (!loaded())
        throw EnvError("The configuration has not been loaded");
    return loaded()->value(QString::fromLatin1(key), fallback);
}

QString Env::baseUrlGraphQl() {
    if (!loaded())
        throw EnvError("The configuration has not been loaded");
    const auto found = loaded()->constFind(QStringLiteral("BASEURL_GRAPHQL"));
    if (found == loaded()->constEnd())
        throw EnvError("The configuration file has no BASEURL_GRAPHQL entry");
    const QString endpoint = QUrl::fromPercentEncoding(found->toUtf8());
    requireSecureEndpoint("BASEURL_GRAPHQL", endpoint);
    return endpoint;
}

bool Env::exposeLogs() {
    return value("EXPOSE_LOGS", QStringLiteral("off")) == u"on";
}
QString Env::azureClientId() {
    return value("AZURE_CLIENT_ID");
}
QString Env::azureScope() {
    return value("AZURE_SCOPE");
}
QString Env::azureTenant() {
    return value("AZURE_TENANT");
}
QString Env::azureTokenIdentifier() {
    return value("AZURE_TOKEN_IDENTIFIER");
}
QString Env::azureRedirectUri() {
    return value("AZURE_REDIRECT_URI");
}
QString Env::azureB2cPolicy() {
    return value("AZURE_B2C_POLICY");
}
std::optional<QString> Env::azureAuthority() {
    QString authority = value("AZURE_AUTHORITY").trimmed();
    if (authority.isEmpty())
        return std::nullopt;
    requireSecureEndpoint("AZURE_AUTHORITY", authority);
    while (authority.endsWith(u'/'))
        authority.chop(1);
    return authority;
}

QString Env::websiteBaseUrl() {
    const QString address = value("WEBSITE_BASE_URL");
    if (!address.isEmpty())
        requireSecureEndpoint("WEBSITE_BASE_URL", address);
    return address;
}
QString Env::firmwareReleasesUrl() {
    const QString address = value("FIRMWARE_RELEASES_URL");
    if (!address.isEmpty())
        requireSecureEndpoint("FIRMWARE_RELEASES_URL", address);
    return address;
}

} // namespace qorvin
