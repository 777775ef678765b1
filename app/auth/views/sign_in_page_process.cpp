#include "auth/views/sign_in_page_process.h"

#include "app_logger.h"
#include "auth/sign_in_answer.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>

namespace qorvin {

namespace {

// How long the program may take to end once its input closed, before it is killed.
constexpr int kEndMilliseconds = 5000;

} // namespace

SignInPageProcess::SignInPageProcess(QUrl redirectUri, QString title, QWidget *owner,
                                     QObject *parent)
    : QObject(parent)
    , redirectUri_(std::move(redirectUri))
    , title_(std::move(title))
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

void SignInPageProcess::start() {
    delete process_;
    answered_ = false;
    process_ = new QProcess(this);
    // Its warnings (the engine's among them) reach the terminal the app was started from.
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(process_, &QProcess::readyReadStandardOutput, this, &SignInPageProcess::readAnswers);
    connect(process_, &QProcess::finished, this, &SignInPageProcess::onEnded);
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            onEnded();
    });
    QStringList arguments{QString::fromUtf8(redirectUri_.toEncoded()), title_};
    if (owner_)
        arguments << QString::number(owner_->window()->winId());
    // Commands written before it runs wait in the process's buffer.
    process_->start(programPath(), arguments);
}

void SignInPageProcess::send(const QString &command) {
    if (process_ && process_->state() != QProcess::NotRunning)
        process_->write(command.toUtf8() + '\n');
}

void SignInPageProcess::readAnswers() {
    while (process_ && process_->canReadLine()) {
        const SignInAnswer answer = readSignInAnswer(process_->readLine());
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

void SignInPageProcess::onEnded() {
    if (answered_ || !process_)
        return;
    AppLogger::instance().e(QStringLiteral("The sign-in page ended before the sign-in did"),
                            process_->errorString());
    answered_ = true;
    Q_EMIT loadFinished(false);
}

} // namespace qorvin
