#pragma once

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QRect>
#include <QUrl>

class QLocalSocket;
class QWidget;

namespace qorvin {

// The identity provider's sign-in page, shown by a program of its own in a window of its own.
// The web engine the page needs lives and ends with that program, so the app does not carry it
// for the rest of the day. Its cookies end with it too.
class SignInPageProcess : public QObject {
    Q_OBJECT
public:
    // `title` names the window; `owner` is the app's window, which the page's window stays above.
    // `program` is the sign-in page's program (programPath() unless a test gives another).
    SignInPageProcess(QUrl redirectUri, QString title, QWidget *owner, QObject *parent = nullptr,
                      QString program = programPath());
    // Ends the program (its window closes).
    ~SignInPageProcess() override;

    // Loads `url` and shows the window over `area` (the desktop's coordinates), starting the
    // program if it does not run.
    void load(const QUrl &url, const QRect &area);
    // Hides the window, while the app shows a message of its own.
    void hide();
    // Shows the window again and raises it over the app's.
    void show();

    // Where the program is: beside the web view plugin.
    static QString programPath();

Q_SIGNALS:
    // A page finished loading, or could not be loaded (also when the program ended early or
    // broke off its answers).
    void loadFinished(bool ok);
    // The program could not be started at all (missing, not executable).
    void startFailed();
    // The provider sent the page to the redirect address: the sign-in's answer.
    void redirected(const QUrl &redirect);
    // The user closed the page's window.
    void closed();

private:
    void start();
    void send(const QString &command);
    void readAnswers();
    void onEnded();
    // Ends the program and tells why, as a failed load.
    void abandon(const QString &reason);

    QUrl redirectUri_;
    QString title_;
    QString program_;
    QPointer<QWidget> owner_;
    QProcess *process_ = nullptr;
    // The program's answers, on a socket of their own: its standard output is inherited by the
    // web engine's helpers, which must not be able to speak for it.
    QLocalSocket *answers_ = nullptr;
    // A redirect or a close ends the sign-in: the program's end after it is no failure.
    bool answered_ = false;
};

} // namespace qorvin
