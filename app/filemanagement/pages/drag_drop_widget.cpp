#include "filemanagement/pages/drag_drop_widget.h"

#include "components/accessibility.h"
#include "components/card_component.h"
#include "components/language_change.h"
#include "jobs/util/job_context.h"
#include "l10n/s.h"
#include "material_icons.h"
#include "routes.h"
#include "theme.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMimeData>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace qorvin {

namespace {

// The part of a name after its last "."; the whole name when it has none.
QString extensionOf(const QString &name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.mid(dot + 1);
}

bool isSupported(const DroppedFile &file) {
    const QString extension = extensionOf(file.name);
    return extension == u"zip" || extension == u"lmr";
}

void showError(const QString &text) {
    if (RootContext *context = currentRootContext())
        context->showMessage(text, true);
}

QString zoneStyle(bool dragging) {
    return QStringLiteral("QFrame#DropZone { border: 2px dashed %1; border-radius: 12px;"
                          " background: %2; }")
        .arg(theme::css(theme::primary),
             theme::css(dragging ? theme::secondary : theme::primaryContainer));
}

} // namespace

DragDropWidget::DragDropWidget(Router &router, QWidget *parent)
    : QWidget(parent)
    , router_(router) {
    setObjectName(QStringLiteral("DragDropWidget"));
    setAcceptDrops(true);
    auto *body = new QWidget;
    column_ = new QVBoxLayout(body);
    auto *column = column_;
    auto *title = new QLabel(body);
    title->setFont(theme::font(theme::TextStyle::titleLarge));
    column->addWidget(title);

    zone_ = new QFrame(body);
    zone_->setObjectName(QStringLiteral("DropZone"));
    zone_->setStyleSheet(zoneStyle(false));
    zoneColumn_ = new QVBoxLayout(zone_);
    auto *zoneColumn = zoneColumn_;
    zoneColumn->addStretch(1);
    icon_ = new QLabel(zone_);
    auto *icon = icon_;
    accessibility::markDecorative(icon);
    icon->setAlignment(Qt::AlignCenter);
    zoneColumn->addWidget(icon);
    auto *dragTitle = new QLabel(zone_);
    dragTitle->setAlignment(Qt::AlignCenter);
    dragTitle->setFont(theme::font(16, QFont::Medium));
    dragTitle->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::primary)));
    zoneColumn->addWidget(dragTitle);
    auto *subtitle = new QLabel(zone_);
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setWordWrap(true);
    zoneColumn->addWidget(subtitle);
    zoneColumn->addStretch(1);
    QList<QLabel *> footers;
    for (int i = 0; i < 2; ++i) {
        auto *footer = new QLabel(zone_);
        footer->setAlignment(Qt::AlignCenter);
        footer->setWordWrap(true);
        footer->setFont(theme::font(theme::TextStyle::bodySmall));
        footer->setStyleSheet(
            QStringLiteral("color: %1;").arg(theme::css(theme::onSurface.lighter(220))));
        zoneColumn->addWidget(footer);
        footers.append(footer);
    }
    column->addWidget(zone_, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new CardComponent(body));

    setCompact(false);

    onLanguageChange(this, [=, this] {
        title->setText(S().extractorHomeTitle());
        dragTitle->setText(S().extractorHomeDragTitle());
        subtitle->setText(S().extractorHomeDragSubtitle());
        footers[0]->setText(S().extractorHomeDragFooter1());
        footers[1]->setText(S().extractorHomeDragFooter2());
        zone_->setAccessibleName(S().extractorHomeDragTitle());
        zone_->setAccessibleDescription(S().extractorHomeDragSubtitle());
    });
}

void DragDropWidget::setCompact(bool compact) {
    column_->setContentsMargins(compact ? QMargins(8, 4, 8, 4) : QMargins(16, 16, 16, 16));
    column_->setSpacing(compact ? 6 : 12);
    zoneColumn_->setContentsMargins(compact ? QMargins(12, 6, 12, 6) : QMargins(16, 16, 16, 12));
    icon_->setPixmap(
        material_icons::pixmap(QStringLiteral("cloud_upload"), theme::primary, compact ? 32 : 50));
}

void DragDropWidget::setDragging(bool dragging) {
    if (isDragging_ == dragging)
        return;
    isDragging_ = dragging;
    zone_->setStyleSheet(zoneStyle(dragging));
}

void DragDropWidget::dragEnterEvent(QDragEnterEvent *event) {
    if (!event->mimeData()->hasUrls())
        return;
    setDragging(true);
    event->acceptProposedAction();
}

void DragDropWidget::dragMoveEvent(QDragMoveEvent *event) {
    setDragging(true);
    event->acceptProposedAction();
}

void DragDropWidget::dragLeaveEvent(QDragLeaveEvent *event) {
    setDragging(false);
    event->accept();
}

void DragDropWidget::dropEvent(QDropEvent *event) {
    setDragging(false);
    QList<DroppedFile> files;
    for (const QUrl &url : event->mimeData()->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        files.append({path, QFileInfo(path).fileName()});
    }
    event->acceptProposedAction();
    handleDrop(files);
}

void DragDropWidget::handleDrop(const QList<DroppedFile> &files) {
    if (files.isEmpty())
        return;
    if (!std::all_of(files.begin(), files.end(), isSupported)) {
        showError(S().extractorHomeErrorFormat());
        return;
    }
    if (std::any_of(files.begin(), files.end(), [](const DroppedFile &file) {
            return QFileInfo(file.path).size() > maxFileSize;
        })) {
        showError(S().extractorHomeErrorLarge());
        return;
    }
    ExtractorProcessRoute route;
    if (files.first().path.endsWith(QStringLiteral(".zip"))) {
        route.archive = files.first().path;
    } else {
        QStringList paths;
        for (const DroppedFile &file : files)
            paths.append(file.path);
        route.files = paths;
    }
    route.push(router_);
}

} // namespace qorvin
