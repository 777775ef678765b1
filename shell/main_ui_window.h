#pragma once

#include <QMainWindow>

namespace qorvin::shell {

// The native shell's main window; the application attaches its root screen inside it. Closing
// it only hides it: the tray menu brings it back.
class MainUiWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainUiWindow(QWidget *parent = nullptr);
};

} // namespace qorvin::shell
