#include "settings/views/file_chooser.h"

#include "components/file_dialog_setup.h"

#include <QCoroSignal>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>

namespace qorvin {

QCoro::Task<std::optional<QStringList>> chooseFile(QWidget *parent, QString title,
                                                   QStringList extensions) {
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns.append(QStringLiteral("*.") + extension);
    QPointer<QFileDialog> dialog =
        new QFileDialog(parent, title, QString(), QStringLiteral("(%1)").arg(patterns.join(u' ')));
    dialog->setObjectName(QStringLiteral("FileChooser"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    prepareFileDialog(dialog);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    std::optional<QStringList> chosen;
    if (dialog) {
        if (result == QDialog::Accepted)
            chosen = dialog->selectedFiles();
        dialog->deleteLater();
    }
    co_return chosen;
}

namespace {

bool hasProgramExtension(const QString &path) {
    return path.endsWith(QStringLiteral(".bin")) || path.endsWith(QStringLiteral(".exe"));
}

} // namespace

bool isAcceptableProgram(const QString &path) {
    if (hasProgramExtension(path))
        return true;
#ifdef Q_OS_LINUX
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
#else
    return false;
#endif
}

QCoro::Task<std::optional<QStringList>> chooseProgram(QWidget *parent, QString title) {
    QPointer<QFileDialog> dialog = new QFileDialog(parent, title);
    dialog->setObjectName(QStringLiteral("FileChooser"));
    QStringList filters{QStringLiteral("(*.bin *.exe)")};
#ifdef Q_OS_LINUX
    filters.append(QStringLiteral("(*)"));
#endif
    dialog->setNameFilters(filters);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    std::optional<QStringList> chosen;
    if (dialog) {
        if (result == QDialog::Accepted) {
            const QStringList files = dialog->selectedFiles();
            if (std::all_of(files.begin(), files.end(), isAcceptableProgram))
                chosen = files;
        }
        dialog->deleteLater();
    }
    co_return chosen;
}

} // namespace qorvin
