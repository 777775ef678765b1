#include "filemanagement/pages/staging_copies_widget.h"

#include "components/accessibility.h"
#include "components/card_component.h"
#include "components/language_change.h"
#include "filemanagement/pages/upload_size.h"
#include "l10n/s.h"
#include "material_icons.h"
#include "routes.h"
#include "theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace qorvin {

StagingCopiesWidget::StagingCopiesWidget(QString stagingRoot, Router &router, QWidget *parent)
    : QWidget(parent)
    , stagingRoot_(std::move(stagingRoot))
    , router_(router) {
    setObjectName(QStringLiteral("StagingCopiesWidget"));
    auto *body = new QWidget;
    column_ = new QVBoxLayout(body);
    column_->setContentsMargins(16, 12, 16, 12);
    column_->setSpacing(8);
    auto *title = new QLabel(body);
    title->setFont(theme::font(theme::TextStyle::titleMedium));
    column_->addWidget(title);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new CardComponent(body));
    hide();

    onLanguageChange(this, [this, title] {
        title->setText(S().stagingTitle());
        present(copies_);
    });
    connect(&watcher_, &QFutureWatcher<QList<StagingDirectory>>::finished, this, [this] {
        present(watcher_.result());
        Q_EMIT reloaded();
        if (again_) {
            again_ = false;
            reload();
        }
    });
    reload();
}

void StagingCopiesWidget::reload() {
    if (watcher_.isRunning()) {
        again_ = true;
        return;
    }
    watcher_.setFuture(QtConcurrent::run(listStagingDirectories, stagingRoot_));
}

void StagingCopiesWidget::present(const QList<StagingDirectory> &copies) {
    const bool changed = !(copies == copies_) || !rows_;
    copies_ = copies;
    setVisible(!copies_.isEmpty());
    if (!changed)
        return;
    if (rows_)
        rows_->deleteLater();
    buttons_.clear();
    rows_ = new QWidget;
    auto *rowsColumn = new QVBoxLayout(rows_);
    rowsColumn->setContentsMargins(0, 0, 0, 0);
    rowsColumn->setSpacing(4);
    const QLocale locale;
    for (const StagingDirectory &copy : copies_) {
        auto *row = new QHBoxLayout();
        auto *icon = new QLabel(rows_);
        icon->setPixmap(material_icons::pixmap(QStringLiteral("sd_card"), theme::primary, 20));
        accessibility::markDecorative(icon);
        row->addWidget(icon);
        row->addWidget(new QLabel(copy.volumeUuid, rows_), 2);
        row->addWidget(new QLabel(locale.toString(copy.copiedAt, QLocale::ShortFormat), rows_), 2);
        const QString recordings = S().stagingRecordings(copy.recordings);
        row->addWidget(new QLabel(recordings + QStringLiteral(", ") +
                                      S().extractorProcessFile(uploadSizeNumber(copy.size)),
                                  rows_),
                       2);
        auto *process = new QPushButton(S().stagingProcess(), rows_);
        process->setProperty("asyncStyle", QStringLiteral("small"));
        process->setCursor(Qt::PointingHandCursor);
        process->setFocusPolicy(Qt::StrongFocus);
        process->setAccessibleName(S().stagingProcess() + u' ' + copy.volumeUuid);
        connect(process, &QPushButton::clicked, this, [this, path = copy.path] {
            ExtractorProcessRoute route;
            route.dir = path;
            route.push(router_);
        });
        buttons_.append(process);
        row->addWidget(process);
        rowsColumn->addLayout(row);
    }
    column_->addWidget(rows_);
}

} // namespace qorvin
