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

// The chooser for an analysis program: files ending in ".bin" or ".exe", and on Linux, where
// programs rarely carry either, every file too (any executable one is taken). Completes with the
// chosen paths, or nothing when the user cancels; check each with isAcceptableProgram().
QCoro::Task<std::optional<QStringList>> chooseProgram(QWidget *parent, QString title);

// Whether `path` may be taken as an analysis program on this system.
bool isAcceptableProgram(const QString &path);

} // namespace qorvin
