#pragma once

#include <QCoroTask>
#include <QStringList>

#include <optional>

class QWidget;

namespace qorvin {

// The platform's file chooser for single files with one of `extensions` ("bin", "exe").
// Completes with the chosen paths, or nothing when the user cancels.
QCoro::Task<std::optional<QStringList>> chooseFile(QWidget *parent, QString title,
                                                   QStringList extensions);

} // namespace qorvin
