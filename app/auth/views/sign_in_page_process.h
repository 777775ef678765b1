#pragma once

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QRect>
#include <QUrl>

class QWidget;

namespace qorvin {

// The identity provider's sign-in page, shown by a program of its own in a window of its own.
// The web engine the page needs lives and ends with that program, so the app does not carry it
// for the rest of the day. Its cookies end with it too.
class SignInPageProcess : public QObject {
    Q_OBJECT
public:
    // `title` names the window; `owner` is the app's window, which the page's window stays above.
    SignInPageProcess(QUrl redirectUri, QString title, QWidget *owner, QObject *parent = nullptr);
    // Ends the program (its window closes).
    ~SignInPageProcess() override;

    // Loads `url` and shows the window over `area` (the desktop's coordinates), starting the
    // program if it does not run.
    void load(const QUrl &url, const QRect &area);
    // Hides the window, while the app shows a message of its own.
    void hide();

    // Where the program is: beside the web view plugin.
    static QString programPath();

Q_SIGNALS:
    // A page finished loading, or could not be loaded (also when the program could not start
    // or ended early).
    void loadFinished(bool ok);
    // The provider sent the page to the redirect address: the sign-in's answer.
    void redirected(const QUrl &redirect);
    // The user closed the page's window.
    void closed();

private:
    void start();
    void send(const QString &command);
    void readAnswers();
    void onEnded();

    QUrl redirectUri_;
    QString title_;
    QPointer<QWidget> owner_;
    QProcess *process_ = nullptr;
    // A redirect or a close ends the sign-in: the program's end after it is no failure.
    bool answered_ = false;
};

} // namespace qorvin
