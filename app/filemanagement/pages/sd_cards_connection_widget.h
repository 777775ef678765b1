#pragma once

#include "cards/sd_card_model.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

class QGridLayout;
class QLabel;
class QProgressBar;
class QPushButton;

namespace qorvin {

class AsyncButton;
class CardFileCopierJobCubit;
class CircularProgressIndicator;
class JobsCubit;
class Router;
class SdCardsCubit;

// What a card row offers at its right end: copy, a copy's progress, its outcome.
class CardActionArea : public QWidget {
    Q_OBJECT
public:
    CardActionArea(SdCardInfo card, JobsCubit &jobs, std::function<void(SdCardInfo)> copy,
                   QWidget *parent = nullptr);

    // Exactly one of these is shown.
    QLabel *text() const { return text_; }
    QProgressBar *progress() const { return progress_; }
    QPushButton *button() const { return button_; }

private:
    // Follows the most recent copy job of the list, whichever card it was started for.
    void followLatestJob();
    void refresh();

    SdCardInfo card_;
    JobsCubit &jobs_;
    QPointer<CardFileCopierJobCubit> job_;
    QLabel *text_;
    QProgressBar *progress_;
    QPushButton *button_;
};

// The inserted SD cards with the size of their recordings and a copy action each.
class SdCardsConnectionWidget : public QWidget {
    Q_OBJECT
public:
    SdCardsConnectionWidget(SdCardsCubit &cards, JobsCubit &jobs, Router &router,
                            QWidget *parent = nullptr);

    AsyncButton *refreshButton() const { return refresh_; }
    CircularProgressIndicator *spinner() const { return spinner_; }
    QLabel *emptyText() const { return empty_; }
    QList<CardActionArea *> actionAreas() const { return areas_; }

    // Starts a copy of `card` and, when it completes, re-reads the cards and opens the
    // extraction screen on the copy.
    void copyCardFiles(const SdCardInfo &card);

private:
    void rebuild();
    QCoro::Task<> follow(CardFileCopierJobCubit *job);

    SdCardsCubit &cards_;
    JobsCubit &jobs_;
    Router &router_;
    AsyncButton *refresh_;
    CircularProgressIndicator *spinner_;
    QLabel *empty_;
    QWidget *table_;
    QGridLayout *grid_;
    QList<CardActionArea *> areas_;
};

} // namespace qorvin
