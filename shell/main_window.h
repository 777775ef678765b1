#pragma once

#include <QMainWindow>

namespace qorvin::shell {

// The native shell's main window; the application attaches its root screen inside it.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
};

} // namespace qorvin::shell
