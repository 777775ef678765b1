#include "auth/views/sign_in_page_process.h"

#include "app_logger.h"
#include "auth/sign_in_answer.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocalSocket>
#include <QTimer>
#include <QWidget>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qorvin {

namespace {

// How long the program may take to end once its input closed, before it is killed.
constexpr int kEndMilliseconds = 5000;
// The longest answer line: a redirect with its code and state is a few KB.
constexpr qint64 kLongestAnswer = 16 * 1024;
// Where the program finds its end of the answer socket.
constexpr int kAnswerDescriptor = 3;

} // namespace

SignInPageProcess::SignInPageProcess(QUrl redirectUri, QString title, QWidget *owner,
                                     QObject *parent, QString program)
    : QObject(parent)
    , redirectUri_(std::move(redirectUri))
    , title_(std::move(title))
    , program_(std::move(program))
    , owner_(owner) {}

SignInPageProcess::~SignInPageProcess() {
    if (!process_)
        return;
    process_->disconnect(this);
    if (process_->state() == QProcess::NotRunning) {
        delete process_;
        return;
    }
    // Closing its input ends the program; it is left to end on its own time (the engine takes
    // a moment to shut down) rather than the window waiting for it. Kept by the application
    // meanwhile, so one still running when the app quits is ended and freed with it.
    QProcess *process = process_;
    process->setParent(QCoreApplication::instance());
    process->closeWriteChannel();
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    QTimer::singleShot(kEndMilliseconds, process, [process] { process->kill(); });
}

QString SignInPageProcess::programPath() {
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("../") + QStringLiteral(QORVIN_PLUGIN_SUBDIR) +
                  QStringLiteral("/qorvin_sign_in_page"));
}

void SignInPageProcess::load(const QUrl &url, const QRect &area) {
    if (!process_ || process_->state() == QProcess::NotRunning)
        start();
    if (area.isValid())
        send(QStringLiteral("geometry %1 %2 %3 %4")
                 .arg(area.x())
                 .arg(area.y())
                 .arg(area.width())
                 .arg(area.height()));
    send(QStringLiteral("load ") + QString::fromUtf8(url.toEncoded()));
}

void SignInPageProcess::hide() {
    send(QStringLiteral("hide"));
}

void SignInPageProcess::show() {
    send(QStringLiteral("show"));
}

void SignInPageProcess::start() {
    delete process_;
    delete answers_;
    answers_ = nullptr;
    answered_ = false;
    process_ = new QProcess(this);
    // Its warnings (the engine's among them) reach the terminal the app was started from; its
    // standard output carries nothing the app reads.
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_->setStandardOutputFile(QProcess::nullDevice());
    connect(process_, &QProcess::finished, this, &SignInPageProcess::onEnded);
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart || answered_)
            return;
        AppLogger::instance().e(QStringLiteral("The sign-in page's program cannot start"),
                                program_ + QStringLiteral(": ") + process_->errorString());
        answered_ = true;
        Q_EMIT startFailed();
    });

    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        abandon(QStringLiteral("no socket for its answers"));
        return;
    }
    const int child = ends[1];
    // In the child, after the fork: its end becomes descriptor 3, which exec keeps open.
    process_->setChildProcessModifier([child] {
        if (child == kAnswerDescriptor)
            ::fcntl(child, F_SETFD, 0);
        else
            ::dup2(child, kAnswerDescriptor);
    });
    QStringList arguments{QStringLiteral("--answers"), QString::number(kAnswerDescriptor),
                          QString::fromUtf8(redirectUri_.toEncoded()), title_};
    if (owner_)
        arguments << QString::number(owner_->window()->winId());
    // Commands written before it runs wait in the process's buffer.
    process_->start(program_, arguments);
    ::close(child);
    answers_ = new QLocalSocket(this);
    connect(answers_, &QLocalSocket::readyRead, this, &SignInPageProcess::readAnswers);
    answers_->setSocketDescriptor(ends[0]);
}

void SignInPageProcess::send(const QString &command) {
    if (process_ && process_->state() != QProcess::NotRunning)
        process_->write(command.toUtf8() + '\n');
}

void SignInPageProcess::readAnswers() {
    if (!answers_)
        return;
    if (!answers_->canReadLine() && answers_->bytesAvailable() >= kLongestAnswer) {
        abandon(QStringLiteral("an answer line longer than 16 KB"));
        return;
    }
    while (answers_ && answers_->canReadLine()) {
        const QByteArray raw = answers_->readLine(kLongestAnswer + 1);
        if (!raw.endsWith('\n')) {
            abandon(QStringLiteral("an answer line longer than 16 KB"));
            return;
        }
        const SignInAnswer answer = readSignInAnswer(raw);
        switch (answer.kind) {
        case SignInAnswer::Kind::loaded:
            Q_EMIT loadFinished(answer.loadedOk);
            break;
        case SignInAnswer::Kind::redirect:
            answered_ = true;
            Q_EMIT redirected(answer.redirect);
            return;
        case SignInAnswer::Kind::closed:
            answered_ = true;
            Q_EMIT closed();
            return;
        case SignInAnswer::Kind::unknown:
            break;
        }
    }
}

void SignInPageProcess::abandon(const QString &reason) {
    AppLogger::instance().e(QStringLiteral("The sign-in page's program was ended"), reason);
    answered_ = true;
    if (process_)
        process_->kill();
    Q_EMIT loadFinished(false);
}

void SignInPageProcess::onEnded() {
    if (answered_ || !process_)
        return;
    AppLogger::instance().e(QStringLiteral("The sign-in page ended before the sign-in did"),
                            process_->errorString());
    answered_ = true;
    Q_EMIT loadFinished(false);
}

} // namespace qorvin
