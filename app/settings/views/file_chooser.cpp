#include "settings/views/file_chooser.h"

#include "components/dialog_finished.h"
#include "components/file_dialog_setup.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

namespace qorvin {

namespace {

QString extensionFilter(const QStringList &extensions) {
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns.append(QStringLiteral("*.") + extension);
    return QStringLiteral("(%1)").arg(patterns.join(u' '));
}

QStringList programExtensions() {
    return {QStringLiteral("bin"), QStringLiteral("exe")};
}

// Opens a chooser for one existing file under `filters` (the first is in force) and completes
// with what was chosen, or nothing when cancelled.
QCoro::Task<std::optional<QStringList>> runChooser(QWidget *parent, QString title,
                                                   QStringList filters) {
    QPointer<QFileDialog> dialog = new QFileDialog(parent, title);
    dialog->setObjectName(QStringLiteral("FileChooser"));
    dialog->setNameFilters(filters);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    prepareFileDialog(dialog);
    dialog->open();
    DialogFinished finished(dialog);
    const std::optional<int> result = co_await finished;
    std::optional<QStringList> chosen;
    if (result) {
        if (*result == QDialog::Accepted)
            chosen = dialog->selectedFiles();
        dialog->deleteLater();
    }
    co_return chosen;
}

} // namespace

QCoro::Task<std::optional<QStringList>> chooseFile(QWidget *parent, QString title,
                                                   QStringList extensions) {
    return runChooser(parent, std::move(title), {extensionFilter(extensions)});
}

QCoro::Task<std::optional<QStringList>> chooseProgram(QWidget *parent, QString title) {
    QStringList filters{extensionFilter(programExtensions())};
#ifdef Q_OS_LINUX
    filters.append(QStringLiteral("(*)"));
#endif
    return runChooser(parent, std::move(title), filters);
}

bool isAcceptableProgram(const QString &path) {
    const QFileInfo info(path);
    if (programExtensions().contains(info.suffix()))
        return true;
#ifdef Q_OS_LINUX
    return info.isFile() && info.isExecutable();
#else
    return false;
#endif
}

} // namespace qorvin
