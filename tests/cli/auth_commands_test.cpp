// qorvin login, whoami, fhir devices and logout against the stand-in servers, with the tokens
// kept in a real secret service between the separate processes.
#include "core/wait_for_task.h"
#include "support/faulty_servers.h"
#include "support/http_authorization_browser.h"
#include "support/secret_service_session.h"
#include "support/simulated_recorder.h"
#include "support/stand_in_servers.h"
#include "support/test_support.h"
#include "test_paths.h"

#include <QCoroNetworkReply>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTcpServer>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <iostream>

namespace qorvin {
namespace {

// Listening on port 0 makes the system choose an unused port, and serverPort() reports which one
// it was. The probe closes when the function returns, which is what lets the command listen on the
// same number afterwards.
quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

class AuthCommands : public ::testing::Test {
protected:
    // The redirect's port is picked once, so that the address written to the configuration and the
    // one the tests call are the same. The body runs after the members are initialised, so envPath
    // and the servers' addresses can already be used.
    AuthCommands()
        : redirect(QStringLiteral("http://127.0.0.1:%1/callback").arg(freePort())) {
        test::writeFile(envPath,
                        "BASEURL_GRAPHQL=" + servers.graphqlUrl().toEncoded() +
                            "\nAZURE_CLIENT_ID=qorvin-cli\nAZURE_SCOPE=openid offline_access"
                            "\nAZURE_TENANT=qorvin-dev\nAZURE_TOKEN_IDENTIFIER=qorvin-cli-test"
                            "\nAZURE_REDIRECT_URI=" +
                            redirect.toUtf8() + "\nAZURE_B2C_POLICY=B2C_1_signin\n");
    }

    // Built anew for each process, so a test can change developmentAuthority between two commands.
    // The secret service's variables are laid over those of the isolated home.
    QProcessEnvironment environment() const {
        QProcessEnvironment env = keyring.environment(home.environment());
        // With the switch off, the variable is not set here and the authority has to come from the
        // configuration file.
        if (developmentAuthority)
            env.insert(QStringLiteral("QORVIN_IDENTITY_AUTHORITY"), servers.identityAuthority());
        return env;
    }

    // Blocks until the command ends, for at most 60 s, then returns the exit code and both
    // streams. It suits commands that need nothing from outside while they run; login() handles
    // the one that waits for a browser.
    test::CliResult run(const QStringList &arguments) {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(QStringLiteral(QORVIN_BIN_DIR "/qorvin"),
                      QStringList{QStringLiteral("--env"), envPath} + arguments);
        process.waitForFinished(60000);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // Runs `qorvin login` and plays the user's browser with the address it prints.
    test::CliResult login() {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(QStringLiteral(QORVIN_BIN_DIR "/qorvin"),
                      {QStringLiteral("--env"), envPath, QStringLiteral("login")});
        QString printed;
        // Reading takes the output out of the process's buffer, so every piece is added to
        // printed. The loop also ends when 20 s pass without output or the process exits, so a
        // login that fails early does not hang the test.
        while (!printed.contains(QStringLiteral("/oauth2/v2.0/authorize")) &&
               process.waitForReadyRead(20000))
            printed += QString::fromUtf8(process.readAllStandardOutput());
        const QString address = printed.section(u'\n', 1, 1).trimmed();
        test::HttpAuthorizationBrowser browser;
        const auto reached = waitForTask(browser.browse(QUrl(address), QUrl(redirect)));
        // An ASSERT would return without a value, which a function returning a CliResult cannot
        // do. The check therefore only records the failure, and the request below depends on
        // reached.
        EXPECT_TRUE(reached.has_value()) << printed.toStdString();
        // The browser stops at the redirect; the user's browser would now open it.
        QNetworkAccessManager network;
        // This request hands the code to the login process, which listens on the redirect address
        // and waits for it. The network manager and the address are passed as parameters rather
        // than captured, because a coroutine keeps its parameters in its own frame but not a
        // lambda's captures.
        if (reached)
            waitForTask([](QNetworkAccessManager &n, QUrl url) -> QCoro::Task<> {
                QNetworkReply *reply = n.get(QNetworkRequest(url));
                co_await qCoro(reply).waitForFinished();
                reply->deleteLater();
            }(network, *reached));
        process.waitForFinished(30000);
        // The part read while looking for the address is put back in front, so the caller sees the
        // whole standard output.
        return {process.exitCode(), printed + QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // Declared first because the secret service session and envPath are built from its path.
    // Members are destroyed in reverse order, so the home outlives both.
    test::IsolatedHome home;
    test::SecretServiceSession keyring{home.path()};
    test::StandInServers servers;
    QString envPath = home.path() + QStringLiteral("/qorvin.env");
    QString redirect;
    // The stand-in provider given through the development switch rather than the configuration.
    bool developmentAuthority = true;
};

// An organisation whose provider has a domain of its own names its authority; the tenant's
// b2clogin.com address is then never used.
TEST_F(AuthCommands, AConfiguredAuthorityReplacesTheOneBuiltFromTheTenant) {
    // Has to be cleared before login(), which reads it when it builds the process's environment.
    developmentAuthority = false;
    QFile env(envPath);
    ASSERT_TRUE(env.open(QIODevice::Append));
    // Appending keeps the settings the constructor wrote. The authority ends in a slash here,
    // while the address expected below has a single slash before oauth2, so the command must not
    // double it.
    env.write("AZURE_AUTHORITY=" + servers.identityAuthority().toUtf8() + "/\n");
    // Closing writes out the buffered line before the child process reads the file.
    env.close();
    const test::CliResult signedIn = login();
    ASSERT_EQ(signedIn.exitCode, 0) << signedIn.stdErr.toStdString();
    EXPECT_TRUE(signedIn.stdOut.contains(servers.identityAuthority() +
                                         QStringLiteral("/oauth2/v2.0/authorize?")))
        << signedIn.stdOut.toStdString();
    EXPECT_FALSE(signedIn.stdOut.contains(QStringLiteral("b2clogin.com")));
}

// The steps depend on their order: whoami exits with 3 on the empty secret service, succeeds after
// the sign-in, and exits with 3 again once logout has run.
TEST_F(AuthCommands, LoginKeepsTheTokensForTheNextCommandsUntilLogout) {
    const test::CliResult notYet = run({QStringLiteral("whoami")});
    EXPECT_EQ(notYet.exitCode, 3);
    EXPECT_TRUE(notYet.stdErr.contains(QStringLiteral("Not signed in")));

    const test::CliResult signedIn = login();
    ASSERT_EQ(signedIn.exitCode, 0) << signedIn.stdErr.toStdString();
    EXPECT_TRUE(
        signedIn.stdOut.contains(QStringLiteral("Signed in as Practitioner/demo-practitioner")));
    // The tokens went to the secret service, never to a file in the home.
    EXPECT_FALSE(signedIn.stdErr.contains(QStringLiteral("cannot be kept")))
        << signedIn.stdErr.toStdString();

    const test::CliResult whoami = run({QStringLiteral("whoami"), QStringLiteral("--json")});
    ASSERT_EQ(whoami.exitCode, 0) << whoami.stdErr.toStdString();
    const QJsonObject user = QJsonDocument::fromJson(whoami.stdOut.toUtf8()).object();
    EXPECT_EQ(user.value(QStringLiteral("userId")).toString(), QStringLiteral("demo-practitioner"));
    EXPECT_EQ(user.value(QStringLiteral("roles")).toArray().size(), 2);

    // No device has been registered in this test, so the list is empty and prints nothing at all,
    // not even a heading.
    EXPECT_EQ(run({QStringLiteral("fhir"), QStringLiteral("devices")}).stdOut, QString());
    // An unknown subcommand is a usage error, 2, which scripts can tell from the 3 of a missing
    // sign-in.
    const test::CliResult usage = run({QStringLiteral("fhir"), QStringLiteral("patients")});
    EXPECT_EQ(usage.exitCode, 2);

    EXPECT_EQ(run({QStringLiteral("logout")}).exitCode, 0);
    EXPECT_EQ(run({QStringLiteral("whoami")}).exitCode, 3);
}

// One recorder serves the whole test and each step builds on the one before: signed out, signed in
// but unregistered, registered, registered again, and finally two states of the recorder that
// prevent registration.
TEST_F(AuthCommands, DeviceRegistersTheRecorderForTheFirstOrganisationOnce) {
    test::SimulatedRecorder recorder;
    // The part that does not depend on the sign-in. The later checks append the registration lines
    // to it, so they also prove that the recorder's own lines stay the same.
    const QString recorderLines =
        QStringLiteral("connected: yes\nport: /dev/ttySIM0\ncpu id: 3735928559\n"
                       "voltage: 4012 mV\nbattery: 80%\ncurrent version: 1.1.0\n"
                       "previous version: 1.0.0\n");
    const test::CliResult notSignedIn = run({QStringLiteral("device"), QStringLiteral("register")});
    EXPECT_EQ(notSignedIn.exitCode, 3);
    EXPECT_TRUE(notSignedIn.stdErr.contains(QStringLiteral("Not signed in")));
    // Not signed in: the recorder alone.
    EXPECT_EQ(run({QStringLiteral("device")}).stdOut, recorderLines);

    ASSERT_EQ(login().exitCode, 0);
    EXPECT_EQ(run({QStringLiteral("device")}).stdOut,
              recorderLines + QStringLiteral("registration: not registered\n"));

    const test::CliResult registered = run({QStringLiteral("device"), QStringLiteral("register")});
    ASSERT_EQ(registered.exitCode, 0) << registered.stdErr.toStdString();
    EXPECT_TRUE(registered.stdOut.startsWith(QStringLiteral("registered\ndevice id: ")));
    // The second line reads "device id: X". Split at spaces its sections are "device", "id:" and
    // X, so everything from section 2 on is the id.
    const QString deviceId = registered.stdOut.section(u'\n', 1, 1).section(u' ', 2);
    EXPECT_FALSE(deviceId.isEmpty());
    // Owned by the organisation of the user's first role that has one.
    EXPECT_EQ(run({QStringLiteral("fhir"), QStringLiteral("devices")}).stdOut,
              deviceId + QStringLiteral("\t3735928559\tOrganization/demo-clinic\n"));

    EXPECT_EQ(run({QStringLiteral("device")}).stdOut,
              recorderLines + QStringLiteral("registration: registered\ndevice id: ") + deviceId +
                  u'\n');
    // Registering twice succeeds and reports the id of the first registration, so a script can
    // repeat the command without making a second device.
    const test::CliResult again = run({QStringLiteral("device"), QStringLiteral("register")});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.stdOut, QStringLiteral("already registered\ndevice id: ") + deviceId + u'\n');

    // Changes to the recorder last, so these cases come after those that need a working one. A
    // connected recorder without a CPU id is a failed job, 1, while a detached one has an exit
    // code of its own, 4.
    recorder.change({{"cpuid", ""}});
    const test::CliResult noCpu = run({QStringLiteral("device"), QStringLiteral("register")});
    EXPECT_EQ(noCpu.exitCode, 1);
    EXPECT_TRUE(noCpu.stdErr.contains(QStringLiteral("no CPU id"))) << noCpu.stdErr.toStdString();
    recorder.change({{"attached", false}});
    const test::CliResult none = run({QStringLiteral("device"), QStringLiteral("register")});
    EXPECT_EQ(none.exitCode, 4);
    EXPECT_TRUE(none.stdErr.contains(QStringLiteral("No recorder is connected")));
    // The recorder is still detached, yet the result is 2 and not 4: the arguments are judged
    // before the recorder is looked for.
    EXPECT_EQ(run({QStringLiteral("device"), QStringLiteral("forget")}).exitCode, 2);
}

// Returns the status code, a space and the body, as in "400 " followed by the text. Testing for
// the prefix with its space matches the whole code. The body is read before the reply and its
// manager go away.
QByteArray getStatusLine(const QUrl &url) {
    QNetworkAccessManager network;
    QNetworkReply *reply = network.get(QNetworkRequest(url));
    waitForTask(
        [](QNetworkReply *r) -> QCoro::Task<> { co_await qCoro(r).waitForFinished(); }(reply));
    const QByteArray status =
        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toByteArray() + ' ' +
        reply->readAll();
    reply->deleteLater();
    return status;
}

// The identity provider takes the connection and never answers: the sign-in ends once the
// token request's time is up, with the reason.
TEST_F(AuthCommands, LoginAgainstAProviderThatNeverAnswersEndsWithTheReason) {
    test::FaultyServers faulty;
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("QORVIN_IDENTITY_AUTHORITY"),
               faulty.url(QStringLiteral("silent")).toString());
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QORVIN_BIN_DIR "/qorvin"),
                  {QStringLiteral("--env"), envPath, QStringLiteral("login")});
    QString printed;
    while (!printed.contains(QStringLiteral("/oauth2/v2.0/authorize")) &&
           process.waitForReadyRead(20000))
        printed += QString::fromUtf8(process.readAllStandardOutput());
    const QUrl authorize(printed.section(u'\n', 1, 1).trimmed());
    // The state ties a redirect to the sign-in that asked for it, so the genuine redirect below
    // has to carry the value from the printed address.
    const QString state = QUrlQuery(authorize).queryItemValue(QStringLiteral("state"));
    ASSERT_FALSE(state.isEmpty()) << printed.toStdString();

    // A redirect that is not this sign-in's is turned away, and the wait goes on.
    QUrl forged(redirect);
    forged.setQuery(QStringLiteral("code=c&state=forged"));
    const QByteArray refused = getStatusLine(forged);
    EXPECT_TRUE(refused.startsWith("400 ")) << refused.toStdString();
    // The refusal must not end the command, otherwise the genuine redirect would find nobody
    // listening.
    EXPECT_EQ(process.state(), QProcess::Running);

    QUrl back(redirect);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("code"), QStringLiteral("c"));
    query.addQueryItem(QStringLiteral("state"), state);
    back.setQuery(query);
    // The browser gets its 200 although the sign-in fails afterwards: the redirect itself was
    // valid, and the failure is reported on the terminal.
    EXPECT_TRUE(getStatusLine(back).startsWith("200 "));
    QElapsedTimer waited;
    waited.start();
    // The limit is well above the 15 s named in the message, so the command's own timeout ends the
    // wait and not the test's.
    ASSERT_TRUE(process.waitForFinished(60000)) << "still waiting for the provider";
    const QString stdErr = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(stdErr.contains(QStringLiteral("qorvin: sign-in failed: The identity provider "
                                               "cannot be used: the server did not answer "
                                               "within 15 s")))
        << stdErr.toStdString();
    std::cout << "qorvin login ended " << waited.elapsed() << " ms after the redirect\n";
}

} // namespace
} // namespace qorvin
