#include "filemanagement/pages/sd_cards_connection_widget.h"

#include "components/async_button.h"
#include "components/card_component.h"
#include "components/circular_progress_indicator.h"
#include "components/language_change.h"
#include "filemanagement/pages/upload_size.h"
#include "filemanagement/sd_cards_cubit.h"
#include "jobs/card_file_copier_job_cubit.h"
#include "jobs/job_wait.h"
#include "jobs/jobs_cubit.h"
#include "jobs/util/sd_cards.h"
#include "l10n/s.h"
#include "routes.h"
#include "theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace qorvin {

namespace {

constexpr int kAreaWidth = 130;
constexpr int kAreaHeight = 48;

CardFileCopierJobCubit *latestCopyJob(const JobList &jobs) {
    for (auto it = jobs.rbegin(); it != jobs.rend(); ++it) {
        if (auto *copy = qobject_cast<CardFileCopierJobCubit *>(*it))
            return copy;
    }
    return nullptr;
}

QLabel *boldLabel(QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setFont(theme::font(14, QFont::Medium));
    return label;
}

} // namespace

CardActionArea::CardActionArea(SdCardInfo card, JobsCubit &jobs,
                               std::function<void(SdCardInfo)> copy, QWidget *parent)
    : QWidget(parent)
    , card_(std::move(card))
    , jobs_(jobs)
    , text_(new QLabel(this))
    , progress_(new QProgressBar(this))
    , button_(new QPushButton(this)) {
    setFixedSize(kAreaWidth, kAreaHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    text_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    text_->setWordWrap(true);
    progress_->setRange(0, 100);
    progress_->setTextVisible(false);
    button_->setProperty("asyncStyle", QStringLiteral("small"));
    button_->setCursor(Qt::PointingHandCursor);
    button_->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(text_);
    layout->addWidget(progress_);
    layout->addWidget(button_, 0, Qt::AlignRight | Qt::AlignVCenter);
    connect(button_, &QPushButton::clicked, this, [this, copy = std::move(copy)] { copy(card_); });
    connect(&jobs_, &StateHolderBase::changed, this, &CardActionArea::followLatestJob);
    onLanguageChange(this, [this] { followLatestJob(); });
}

void CardActionArea::followLatestJob() {
    CardFileCopierJobCubit *latest = latestCopyJob(jobs_.state());
    if (latest != job_) {
        if (job_)
            job_->disconnect(this);
        job_ = latest;
        if (job_)
            connect(job_, &StateHolderBase::changed, this, &CardActionArea::refresh);
    }
    refresh();
}

void CardActionArea::refresh() {
    enum class Shown { text, progress, button } shown = Shown::button;
    QString label;
    if (card_.recordingsSize < 1) {
        shown = Shown::text;
        label = job_ ? S().fileCopyingDone() : S().fileCopyingNoFilesFound();
    } else if (!job_) {
        label = S().sdCardCopy();
    } else {
        const JobState state = job_->state();
        if (state.isInitial()) {
            shown = Shown::progress;
            progress_->setValue(0);
        } else if (state.isRunning()) {
            shown = Shown::progress;
            progress_->setValue(std::get<job_state::Running>(state.value()).completedPercentage);
        } else {
            label = state.isCompleted() ? S().sdCardCopy() : S().sdCardCopyRetry();
        }
    }
    text_->setVisible(shown == Shown::text);
    progress_->setVisible(shown == Shown::progress);
    button_->setVisible(shown == Shown::button);
    if (shown == Shown::text)
        text_->setText(label);
    if (shown == Shown::button) {
        button_->setText(label);
        button_->setAccessibleName(label + u' ' + card_.volumeName);
    }
    progress_->setAccessibleName(card_.volumeName);
}

SdCardsConnectionWidget::SdCardsConnectionWidget(SdCardsCubit &cards, JobsCubit &jobs,
                                                 Router &router, QWidget *parent)
    : QWidget(parent)
    , cards_(cards)
    , jobs_(jobs)
    , router_(router) {
    setObjectName(QStringLiteral("SdCardsConnectionWidget"));
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto *header = new QHBoxLayout();
    auto *title = new QLabel(body);
    title->setFont(theme::font(theme::TextStyle::titleLarge));
    header->addWidget(title, 1);
    refresh_ = new AsyncButton({QString(), QStringLiteral("refresh"), AsyncButtonStyle::small, true,
                                [this]() -> QCoro::Task<> {
                                    cards_.checkConnectedSdCards();
                                    co_return;
                                }},
                               body);
    header->addWidget(refresh_);
    column->addLayout(header);

    spinner_ = new CircularProgressIndicator(24, 2.5, theme::primary, body);
    column->addWidget(spinner_, 1, Qt::AlignCenter);
    empty_ = new QLabel(body);
    empty_->setAlignment(Qt::AlignCenter);
    column->addWidget(empty_, 1);
    table_ = new QWidget(body);
    grid_ = new QGridLayout(table_);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setColumnStretch(0, 4);
    grid_->setColumnStretch(1, 3);
    grid_->setColumnStretch(2, 3);
    column->addWidget(table_);
    column->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new CardComponent(body));

    onLanguageChange(this, [this, title] {
        title->setText(S().sdCards());
        refresh_->setText(S().deviceRefresh());
        refresh_->setAccessibleName(S().deviceRefresh());
        rebuild();
    });
    connect(&cards_, &StateHolderBase::changed, this, &SdCardsConnectionWidget::rebuild);
}

void SdCardsConnectionWidget::rebuild() {
    const std::optional<SdCardList> &cards = cards_.state();
    spinner_->setVisible(!cards);
    empty_->setVisible(cards && cards->isEmpty());
    empty_->setText(S().noSdCardConnected());
    table_->setVisible(cards && !cards->isEmpty());

    while (QLayoutItem *item = grid_->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    areas_.clear();
    if (!cards || cards->isEmpty())
        return;

    QLabel *nameHeader = boldLabel(table_);
    nameHeader->setText(S().storageName());
    QLabel *usedHeader = boldLabel(table_);
    usedHeader->setText(S().storageUsedVsTotal());
    grid_->addWidget(nameHeader, 0, 0);
    grid_->addWidget(usedHeader, 0, 1, 1, 2);
    int row = 1;
    for (const SdCardInfo &card : *cards) {
        grid_->addWidget(new QLabel(card.volumeName, table_), row, 0);
        grid_->addWidget(new QLabel(withLocaleDecimalPoint(asGb(card.recordingsSize) +
                                                           QStringLiteral(" / ") + card.diskSize),
                                    table_),
                         row, 1);
        auto *area = new CardActionArea(
            card, jobs_, [this](const SdCardInfo &chosen) { copyCardFiles(chosen); }, table_);
        area->setAccessibleName(card.volumeName);
        grid_->addWidget(area, row, 2, Qt::AlignRight);
        areas_.append(area);
        ++row;
    }
}

void SdCardsConnectionWidget::copyCardFiles(const SdCardInfo &card) {
    follow(jobs_.copyCardFiles(card));
}

QCoro::Task<> SdCardsConnectionWidget::follow(CardFileCopierJobCubit *job) {
    QPointer<SdCardsConnectionWidget> self(this);
    const JobState end = co_await waitForEnd(job);
    if (!self)
        co_return;
    cards_.checkConnectedSdCards();
    if (!end.isCompleted())
        co_return;
    const std::optional<QString> outputDir = std::get<job_state::Completed>(end.value()).outputDir;
    ExtractorProcessRoute route;
    route.dir = outputDir;
    route.push(router_);
}

} // namespace qorvin
