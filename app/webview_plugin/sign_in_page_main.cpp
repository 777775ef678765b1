// The identity provider's sign-in page, in a process of its own: the web engine it needs
// (some 180 MB) ends with the sign-in instead of staying in the app all day.
//
//   qorvin_sign_in_page --answers FD REDIRECT_URI TITLE [OWNER_WINDOW_ID]
//
// Shows the page in a window of its own, tied to the app's window OWNER_WINDOW_ID where the
// platform allows (X11) and raised over it everywhere. Talks to the app in lines. It writes, on
// the descriptor FD (a socket the app made; the engine's helper processes do not inherit it, and
// standard output is pointed at standard error before the engine starts):
//   loaded 1|0      a page finished loading, or failed to
//   redirect URL    the provider sent the browser to the redirect address: the sign-in's end
//   closed          the user closed the window
// It reads, on standard input:
//   load URL        loads the address and shows the window
//   show            shows and raises the window
//   hide            hides the window (while the app shows a message of its own)
//   geometry X Y W H   places the window (in the desktop's coordinates)
// and ends when its input closes or a line of it grows past kLongestLine, which also forgets
// the page's cookies: its profile is off the record and lives only in this process.
#include "webview_plugin/sign_in_web_page.h"

#include <QApplication>
#include <QCloseEvent>
#include <QSocketNotifier>
#include <QTextStream>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWindow>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// No command or answer comes near this; a longer line is not the app (or this program) talking.
constexpr qsizetype kLongestLine = 16 * 1024;

int &answerDescriptor() {
    static int descriptor = -1;
    return descriptor;
}

void tell(const QString &line) {
    const QByteArray bytes = line.toUtf8().left(kLongestLine - 1) + '\n';
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(answerDescriptor(), bytes.constData() + written,
                                  size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        // The app has gone: nobody waits for an answer.
        if (n <= 0)
            return;
        written += n;
    }
}

// Takes "--answers FD" from the front of the arguments; the descriptor is kept from every
// program started from here on, and standard output, which those programs do inherit, is
// pointed at standard error.
bool takeAnswerDescriptor(int &argc, char **argv) {
    if (argc < 3 || std::strcmp(argv[1], "--answers") != 0)
        return false;
    char *end = nullptr;
    const long descriptor = std::strtol(argv[2], &end, 10);
    if (*end != '\0' || descriptor < 3 || ::fcntl(int(descriptor), F_SETFD, FD_CLOEXEC) != 0)
        return false;
    answerDescriptor() = int(descriptor);
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    for (int i = 3; i <= argc; ++i)
        argv[i - 2] = argv[i];
    argc -= 2;
    return true;
}

// Reads the app's commands from standard input, one per line.
class CommandReader : public QObject {
public:
    explicit CommandReader(std::function<void(const QString &)> onCommand)
        : notifier_(STDIN_FILENO, QSocketNotifier::Read)
        , onCommand_(std::move(onCommand)) {
        connect(&notifier_, &QSocketNotifier::activated, this, [this] { readAvailable(); });
    }

private:
    void readAvailable() {
        char chunk[4096];
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0) {
            // The app has ended the sign-in, or has itself ended.
            notifier_.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        pending_.append(chunk, n);
        if (pending_.indexOf('\n') < 0 && pending_.size() >= kLongestLine) {
            notifier_.setEnabled(false);
            QCoreApplication::exit(1);
            return;
        }
        qsizetype end;
        while ((end = pending_.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending_.left(end));
            pending_.remove(0, end + 1);
            onCommand_(line);
        }
    }

    QSocketNotifier notifier_;
    std::function<void(const QString &)> onCommand_;
    QByteArray pending_;
};

// Tells the app when the user closes the window; the app then ends this process.
class CloseWatcher : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Close) {
            tell(QStringLiteral("closed"));
            static_cast<QWidget *>(watched)->hide();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

#if defined(__SANITIZE_ADDRESS__)
// Chromium inside Qt WebEngine frees some objects through a base type of another size, which
// AddressSanitizer reports as a new/delete size mismatch in that library; not our code.
extern "C" const char *__asan_default_options() {
    return "new_delete_type_mismatch=0";
}
#endif

int main(int argc, char **argv) {
    // Before anything starts a process of its own.
    if (!takeAnswerDescriptor(argc, argv)) {
        QTextStream(stderr) << "usage: qorvin_sign_in_page --answers FD REDIRECT_URI TITLE "
                               "[OWNER_WINDOW_ID]\n";
        return 2;
    }
    // The engine shares its textures with the window through Qt's shared GL context.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Without it the engine builds no accessibility tree on Linux: screen readers would find an
    // empty page.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
    QApplication app(argc, argv);
    // Shown by desktops as part of the app: its name and icon.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Qorvin Researcher"));
    QGuiApplication::setDesktopFileName(QStringLiteral("qorvin-researcher"));
    // The app decides when the sign-in ends.
    app.setQuitOnLastWindowClosed(false);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 3) {
        QTextStream(stderr) << "usage: qorvin_sign_in_page --answers FD REDIRECT_URI TITLE "
                               "[OWNER_WINDOW_ID]\n";
        return 2;
    }
    const QUrl redirectUri(arguments[1], QUrl::StrictMode);

    // Declared before the view: the profile must outlive its page.
    QWebEngineProfile profile;
    QWebEngineView view;
    view.setWindowTitle(arguments[2]);
    view.setPage(new qorvin::SignInWebPage(
        &profile, redirectUri,
        [](const QUrl &url) {
            tell(QStringLiteral("redirect ") + QString::fromUtf8(url.toEncoded()));
        },
        &view));
    QObject::connect(&view, &QWebEngineView::loadFinished, [](bool ok) {
        tell(ok ? QStringLiteral("loaded 1") : QStringLiteral("loaded 0"));
    });
    CloseWatcher closeWatcher;
    view.installEventFilter(&closeWatcher);

    bool isNumber = false;
    const WId owner = arguments.value(3).toULongLong(&isNumber);
    view.resize(900, 700);
    // Tied to the app's window where the platform knows foreign windows (X11: kept above it and
    // closed with it). Wayland has no such tie that Qt 6.4 offers (xdg-foreign is not exposed):
    // there the window is raised over the app's whenever it is shown.
    if (isNumber && owner && QGuiApplication::platformName() == QLatin1String("xcb")) {
        view.winId();
        if (QWindow *ownerWindow = QWindow::fromWinId(owner))
            view.windowHandle()->setTransientParent(ownerWindow);
    }
    const auto showOnTop = [&view] {
        view.show();
        view.raise();
        view.activateWindow();
    };

    CommandReader commands([&view, &showOnTop](const QString &line) {
        const QString command = line.section(u' ', 0, 0);
        const QString rest = line.section(u' ', 1);
        if (command == QStringLiteral("load")) {
            view.setUrl(QUrl(rest, QUrl::StrictMode));
            showOnTop();
        } else if (command == QStringLiteral("show")) {
            showOnTop();
        } else if (command == QStringLiteral("hide")) {
            view.hide();
        } else if (command == QStringLiteral("geometry")) {
            const QStringList numbers = rest.split(u' ');
            if (numbers.size() == 4)
                view.setGeometry(numbers[0].toInt(), numbers[1].toInt(), numbers[2].toInt(),
                                 numbers[3].toInt());
        }
    });
    return app.exec();
}
