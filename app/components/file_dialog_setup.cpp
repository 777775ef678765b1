#include "components/file_dialog_setup.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <chrono>

namespace qorvin {

namespace {

// Big enough for the side bar and the four columns of the detail view in every language.
constexpr QSize kPreferredSize(960, 600);
constexpr int kSideBarWidth = 200;
constexpr std::chrono::milliseconds kRefitDelay(30);

enum Column { nameColumn = 0, sizeColumn = 1, typeColumn = 2, dateColumn = 3 };

// The file model writes sizes and dates in the system's locale; these columns follow the
// interface language instead.
class LocalisedFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (index.column() == sizeColumn)
            return files->isDir(source) ? QString()
                                        : QLocale().formattedDataSize(files->size(source));
        if (index.column() == dateColumn)
            return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }
};

void fitColumns(QTreeView *view) {
    QHeaderView *header = view->header();
    const QAbstractItemView *items = view;
    for (int column : {sizeColumn, typeColumn, dateColumn})
        header->resizeSection(
            column, std::max(header->sectionSizeHint(column), items->sizeHintForColumn(column)));
}

} // namespace

void prepareFileDialog(QFileDialog *dialog) {
    // Ignored by native dialogs, which follow the system's language anyway.
    dialog->setProxyModel(new LocalisedFileColumns(dialog));

    QSize size = kPreferredSize;
    if (const QScreen *screen = dialog->screen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(40, 80));
    dialog->resize(size);

    // The side bar wide enough for the names of home folders.
    if (auto *splitter = dialog->findChild<QSplitter *>(QStringLiteral("splitter")))
        splitter->setSizes({kSideBarWidth, size.width() - kSideBarWidth});

    if (auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"))) {
        // Columns fit their texts once the folder's entries are known; sizes and dates arrive
        // later still, in batches, so each change refits once things settle.
        auto *refit = new QTimer(view);
        refit->setSingleShot(true);
        refit->setInterval(kRefitDelay);
        QObject::connect(refit, &QTimer::timeout, view, [view] { fitColumns(view); });
        if (auto *files = dialog->findChild<QFileSystemModel *>()) {
            const auto later = [refit] { refit->start(); };
            QObject::connect(files, &QFileSystemModel::directoryLoaded, refit, later);
            QObject::connect(files, &QAbstractItemModel::dataChanged, refit, later);
            QObject::connect(files, &QAbstractItemModel::rowsInserted, refit, later);
        }
        fitColumns(view);
    }
}

} // namespace qorvin
