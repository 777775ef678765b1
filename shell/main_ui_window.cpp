/*
 * Gives the application's main window its title; it starts without content.
 */
#include "main_ui_window.h"

namespace qorvin::shell {

MainUiWindow::MainUiWindow(QWidget *parent)
    : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Qorvin Researcher"));
}

} // namespace qorvin::shell
