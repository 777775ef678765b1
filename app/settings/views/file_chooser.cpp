#include "settings/views/file_chooser.h"

#include "components/dialog_finished.h"
#include "components/file_dialog_setup.h"

#include <QFileDialog>
#include <QPointer>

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

} // namespace qorvin
