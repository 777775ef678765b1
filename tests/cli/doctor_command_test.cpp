// qorvin doctor against the stand-in servers: a sound setup passes, and each check fails with
// how to fix it when its part of the setup is broken.
#include "support/secret_service_session.h"
#include "support/stand_in_servers.h"
#include "support/test_support.h"
#include "test_paths.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <gtest/gtest.h>

#include <functional>

namespace qorvin {
namespace {

// Port 0 lets the system pick an unused port. The probe closes when the function returns, so
// nothing listens there: right for a redirect address that has to be available, and for a provider
// that nobody answers for.
quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// One entry of doctor's JSON array without its check name, which is the key of the map that run()
// returns.
struct Finding {
    QString status;
    QString detail;
};

// Each test writes a configuration with keys() and writeEnv(), then hands its path to run(). The
// values of keys() describe a setup in which the checks pass, so a case has to change only the
// part it wants broken.
class Doctor : public ::testing::Test {
protected:
    // The organisation's keys, each replaceable by a case.
    QMap<QString, QString> keys() const {
        return {
            {QStringLiteral("BASEURL_GRAPHQL"), servers.graphqlUrl().toString()},
            {QStringLiteral("AZURE_AUTHORITY"), servers.identityAuthority()},
            {QStringLiteral("AZURE_CLIENT_ID"), QStringLiteral("qorvin-doctor")},
            {QStringLiteral("AZURE_SCOPE"), QStringLiteral("openid offline_access")},
            {QStringLiteral("AZURE_REDIRECT_URI"), redirect},
            {QStringLiteral("AZURE_TOKEN_IDENTIFIER"), QStringLiteral("qorvin-doctor")},
            {QStringLiteral("WEBSITE_BASE_URL"), QStringLiteral("https://qorvin.example.org")},
            {QStringLiteral("FIRMWARE_RELEASES_URL"),
             QStringLiteral("https://qorvin.example.org/firmware")},
        };
    }

    // Writes one KEY=value line for each entry, over the file of the previous case, and returns
    // the path for --env. A key removed from the map has no line at all, so doctor sees it as
    // missing and not as empty.
    QString writeEnv(const QMap<QString, QString> &values) {
        QByteArray text;
        for (auto it = values.begin(); it != values.end(); ++it)
            text += it.key().toUtf8() + '=' + it.value().toUtf8() + '\n';
        test::writeFile(envPath, text);
        return envPath;
    }

    // Runs qorvin doctor --json; the findings by check name (the last of a name wins).
    QMap<QString, Finding> run(const QString &env, QProcessEnvironment environment,
                               int *exitCode = nullptr) {
        QProcess process;
        // The given environment replaces the inherited one, so a case decides what doctor sees of
        // the session bus, the PATH and the recorder port.
        process.setProcessEnvironment(environment);
        process.start(
            QStringLiteral(QORVIN_BIN_DIR "/qorvin"),
            {QStringLiteral("--env"), env, QStringLiteral("doctor"), QStringLiteral("--json")});
        EXPECT_TRUE(process.waitForFinished(120000));
        // Set before the output is parsed, so the caller has the status even when the JSON is
        // unusable.
        if (exitCode)
            *exitCode = process.exitCode();
        const QByteArray printed = process.readAllStandardOutput();
        QMap<QString, Finding> findings;
        // Output that is not a JSON array gives an empty array here; the check below then reports
        // it together with stderr, and the caller gets an empty map.
        const QJsonArray array = QJsonDocument::fromJson(printed).array();
        EXPECT_FALSE(array.isEmpty())
            << printed.toStdString() << process.readAllStandardError().toStdString();
        for (const QJsonValue &value : array) {
            const QJsonObject object = value.toObject();
            findings.insert(object.value(QStringLiteral("check")).toString(),
                            {object.value(QStringLiteral("status")).toString(),
                             object.value(QStringLiteral("detail")).toString()});
        }
        return findings;
    }

    // Declared first because `envPath` is built from its path, and members are initialised in the
    // order of their declaration.
    test::IsolatedHome home;
    test::StandInServers servers;
    // Chosen once for each test, so every configuration written in it names the same port unless a
    // case replaces it.
    QString redirect = QStringLiteral("http://127.0.0.1:%1/callback").arg(freePort());
    QString envPath = home.path() + QStringLiteral("/qorvin.env");
};

TEST_F(Doctor, ASoundSetupPassesEveryCheck) {
    // Has to stay alive for both runs below: its environment is what lets the secret service check
    // pass.
    test::SecretServiceSession keyring{home.path()};
    int exitCode = -1;
    const QMap<QString, Finding> findings =
        run(writeEnv(keys()), keyring.environment(home.environment()), &exitCode);
    for (const char *check :
         {"configuration file", "configuration keys", "graphql address", "identity address",
          "web site address", "firmware page address", "identity provider", "redirect address",
          "graphql server", "secret service", "analysis program", "rsync"}) {
        // Looking up a missing name would give an empty Finding, so the name is required first and
        // the failure says which check is absent.
        ASSERT_TRUE(findings.contains(QString::fromLatin1(check))) << check;
        EXPECT_EQ(findings[QString::fromLatin1(check)].status, QStringLiteral("ok"))
            << check << ": " << findings[QString::fromLatin1(check)].detail.toStdString();
    }
    // A warning does not change the exit status: this check warns, and the run still has to end
    // with 0.
    EXPECT_EQ(findings[QStringLiteral("recorder port")].status, QStringLiteral("warn"))
        << "no recorder attached here";
    EXPECT_TRUE(findings[QStringLiteral("configuration file")].detail.endsWith(envPath));
    EXPECT_EQ(exitCode, 0);

    // The same as lines for people: status, check, detail.
    QProcess process;
    process.setProcessEnvironment(keyring.environment(home.environment()));
    process.start(QStringLiteral(QORVIN_BIN_DIR "/qorvin"),
                  {QStringLiteral("--env"), envPath, QStringLiteral("doctor")});
    ASSERT_TRUE(process.waitForFinished(120000));
    const QStringList lines =
        QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    // The status is padded to the width of "warn", so "ok" is followed by three spaces, and two
    // spaces part the check name from the detail.
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("ok   configuration file  reads ")))
        << lines.first().toStdString();
    // A line beginning with "fail" matches neither prefix, so no check may fail in this face
    // either.
    for (const QString &line : lines)
        EXPECT_TRUE(line.startsWith(QStringLiteral("ok ")) ||
                    line.startsWith(QStringLiteral("warn ")))
            << line.toStdString();
}

// Each part of the setup broken in turn: its check fails (or warns) and says how to fix it.
TEST_F(Doctor, EachCheckFailsWithHowToFixIt) {
    // Lives outside the loop so that the case which takes a port can keep it while doctor runs.
    QTcpServer holder;
    // A directory where a device is expected: the path exists, but it cannot be opened as a port.
    const QString notADevice = home.path() + QStringLiteral("/not-a-port");
    QDir().mkpath(notADevice);
    const QString notExecutable = home.path() + QStringLiteral("/analysis");
    test::writeFile(notExecutable, "#!/bin/sh\n");
    // A null `change` keeps the working configuration, and a null `environment` keeps the one
    // built in the loop. `detail` is only a part of the expected text, enough to show that the
    // finding names the cause or the remedy.
    const struct Case {
        const char *name;
        std::function<QMap<QString, QString>(QMap<QString, QString>)> change;
        std::function<void(QProcessEnvironment &)> environment;
        const char *check;
        const char *status;
        const char *detail;
    } cases[] = {
        {"a key missing",
         [](auto k) {
             k.remove(QStringLiteral("AZURE_CLIENT_ID"));
             return k;
         },
         nullptr, "configuration keys", "fail", "AZURE_CLIENT_ID not set: set it in"},
        {"a plain http web site",
         [](auto k) {
             k[QStringLiteral("WEBSITE_BASE_URL")] = QStringLiteral("http://qorvin.example.org");
             return k;
         },
         nullptr, "web site address", "fail", "make it an https address"},
        {"no firmware page (optional)",
         [](auto k) {
             k.remove(QStringLiteral("FIRMWARE_RELEASES_URL"));
             return k;
         },
         nullptr, "firmware page address", "warn", "FIRMWARE_RELEASES_URL is not set"},
        {"an unknown user flow",
         [this](auto k) {
             // One more letter at the end: the server is still reached but does not know the
             // address, which has to read differently from a server that does not answer.
             k[QStringLiteral("AZURE_AUTHORITY")] =
                 servers.identityAuthority() + QStringLiteral("x");
             return k;
         },
         nullptr, "identity provider", "fail", "answered HTTP 404"},
        {"a provider nobody answers for",
         [](auto k) {
             // Nothing listens on a port just released, so the connection fails and the finding
             // has to point at the network.
             k[QStringLiteral("AZURE_AUTHORITY")] =
                 QStringLiteral("http://127.0.0.1:%1/t/p").arg(freePort());
             return k;
         },
         nullptr, "identity provider", "fail", "firewall, proxy"},
        {"an authority that is not the provider's host",
         [this](auto k) {
             k[QStringLiteral("AZURE_AUTHORITY")] =
                 QString(servers.identityAuthority())
                     .replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost"));
             return k;
         },
         nullptr, "identity provider", "fail", "which is not an https address on localhost"},
        {"a redirect off this machine",
         [](auto k) {
             k[QStringLiteral("AZURE_REDIRECT_URI")] = QStringLiteral("https://app.example.org/cb");
             return k;
         },
         nullptr, "redirect address", "fail", "make it a loopback address with a port"},
        {"a redirect port another program holds",
         [&holder](auto k) {
             // Starts listening while the configuration is being written, before doctor runs, and
             // holds the port until the loop closes it.
             holder.listen(QHostAddress::LocalHost, 0);
             k[QStringLiteral("AZURE_REDIRECT_URI")] =
                 QStringLiteral("http://127.0.0.1:%1/cb").arg(holder.serverPort());
             return k;
         },
         nullptr, "redirect address", "fail", "another program holds it"},
        {"a GraphQL endpoint with the wrong path",
         [this](auto k) {
             // resolved() with an absolute path keeps the scheme, host and port, so the server
             // answers, but not at its GraphQL address.
             k[QStringLiteral("BASEURL_GRAPHQL")] =
                 servers.graphqlUrl().resolved(QUrl(QStringLiteral("/nothing"))).toString();
             return k;
         },
         nullptr, "graphql server", "fail", "without a GraphQL answer"},
        {"no secret service", nullptr, nullptr, "secret service", "warn", "tokens last one run"},
        {"a recorder port that cannot be opened", nullptr,
         [&notADevice](QProcessEnvironment &e) {
             e.insert(QStringLiteral("QORVIN_RECORDER_PORT"), notADevice);
         },
         "recorder port", "fail", "cannot be opened"},
        {"no rsync", nullptr,
         [](QProcessEnvironment &e) {
             // With no directory to search, rsync cannot be found. Doctor itself still starts,
             // because run() gives its full path.
             e.insert(QStringLiteral("PATH"), QStringLiteral("/nonexistent"));
         },
         "rsync", "fail", "apt-get install rsync"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so a changed PATH or port does not reach the next one.
        QProcessEnvironment environment = home.environment();
        // A session bus nobody listens on: the secret service is missing at once.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=") + home.path() + QStringLiteral("/no-bus"));
        // Applied after the bus address, so a case could replace that as well.
        if (c.environment)
            c.environment(environment);
        int exitCode = -1;
        // keys() is built anew each time, so each case breaks one thing in a working setup and the
        // changes do not add up.
        const QMap<QString, Finding> findings =
            run(writeEnv(c.change ? c.change(keys()) : keys()), environment, &exitCode);
        const QString check = QString::fromLatin1(c.check);
        ASSERT_TRUE(findings.contains(check));
        EXPECT_EQ(findings[check].status, QString::fromLatin1(c.status));
        EXPECT_TRUE(findings[check].detail.contains(QString::fromUtf8(c.detail)))
            << findings[check].detail.toStdString();
        // Wrapped in QByteArray because == on two char pointers compares addresses, not text. Only
        // "fail" gives 1; the cases that expect "warn" have to exit 0, which also shows that
        // nothing else failed.
        EXPECT_EQ(exitCode, QByteArray(c.status) == "fail" ? 1 : 0);
        // Frees the port before the next case and does nothing when the server was not listening.
        holder.close();
    }

    // An analysis program that cannot start.
    test::runCli({QStringLiteral("settings"), QStringLiteral("set"),
                  QStringLiteral("analysis-binary"), notExecutable},
                 home);
    // Taken away after the program was chosen, so the setting is in place and doctor meets a file
    // that its owner can read but not execute.
    QFile::setPermissions(notExecutable, QFile::ReadOwner);
    const QMap<QString, Finding> findings = run(writeEnv(keys()), home.environment());
    EXPECT_EQ(findings[QStringLiteral("analysis program")].status, QStringLiteral("fail"));
    // The remedy has to be a command the user can type, here the one that returns to the default
    // program.
    EXPECT_TRUE(findings[QStringLiteral("analysis program")].detail.contains(
        QStringLiteral("qorvin settings unset analysis-binary")));
}

// Without a configuration nothing is contacted: the file's check fails and says what to do, and
// no server check runs.
TEST_F(Doctor, WithoutAConfigurationNoServerIsChecked) {
    int exitCode = -1;
    // Never created, so the path given with --env leads nowhere.
    const QString absent = home.path() + QStringLiteral("/absent.env");
    const QMap<QString, Finding> findings = run(absent, home.environment(), &exitCode);
    EXPECT_EQ(findings[QStringLiteral("configuration file")].status, QStringLiteral("fail"));
    EXPECT_TRUE(findings[QStringLiteral("configuration file")].detail.contains(absent));
    // A check that did not run is absent from the output altogether, not listed as skipped or
    // failed.
    EXPECT_FALSE(findings.contains(QStringLiteral("identity provider")));
    EXPECT_FALSE(findings.contains(QStringLiteral("graphql server")));
    // Checks that need no configuration still run, so the user learns of local problems in the
    // same run.
    EXPECT_TRUE(findings.contains(QStringLiteral("rsync")));
    EXPECT_EQ(exitCode, 1);
}

} // namespace
} // namespace qorvin
