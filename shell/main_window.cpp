/*
 * Builds an empty titled window, which a given parent owns.
 */
#include "main_window.h"

namespace qorvin::shell {

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Qorvin Researcher"));
}

} // namespace qorvin::shell
