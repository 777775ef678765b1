#pragma once

#include <QCoroTask>
#include <QString>

class QMainWindow;
class QWidget;

namespace qorvin {

class MessageChannels;

struct StartupOutcome {
    bool succeeded = false;
    // What stopped start-up, for the user; empty on success.
    QString error;
};

inline constexpr int kMainWindowWidth = 1400;
inline constexpr int kMainWindowHeight = 900;

// Sizes the main window (1400 x 900, also its minimum, each cut to what the screen can show)
// and centres it, frame included, on its screen.
void applyMainWindowOptions(QWidget &window);

// Shows the main window placed as above (restored first when minimised), brought to the front
// and focused: at start-up and whenever the window comes back from the tray or a USB plug-in.
void showMainWindow(QWidget &window);

// The application's start-up: shows the window, waits for the services, then attaches the root
// screen. On a configuration failure no screen is attached and the outcome names the problem.
// `channels` is the connection to the native shell, absent in tests.
QCoro::Task<StartupOutcome> main(QMainWindow &window, QString envPath = {},
                                 MessageChannels *channels = nullptr);

} // namespace qorvin
