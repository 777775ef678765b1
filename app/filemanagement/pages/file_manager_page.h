#pragma once

#include <QWidget>

#include <chrono>

class QVBoxLayout;

namespace qorvin {

class DownloaderHistoryWidget;
class DragDropWidget;
class JobsCubit;
class Router;
class SdCardsConnectionWidget;
class SdCardsCubit;
class SettingsCubit;
class StagingCopiesWidget;

// Where recordings come in and what became of them: the drop area and the SD cards side by
// side, card copies never processed, and the history of every export.
class FileManagerPage : public QWidget {
    Q_OBJECT
public:
    struct Places {
        QString dataRoot;
        QString stagingRoot;
    };

    FileManagerPage(Places places, JobsCubit &jobs, SdCardsCubit &cards, SettingsCubit &settings,
                    Router &router, QWidget *parent = nullptr,
                    std::chrono::milliseconds rescanPeriod = std::chrono::seconds(5));

    DragDropWidget *dropArea() const { return drop_; }
    SdCardsConnectionWidget *cardsPanel() const { return cards_; }
    StagingCopiesWidget *stagingCopies() const { return staging_; }
    DownloaderHistoryWidget *history() const { return history_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Narrower padding and spacing, so the history keeps room for its rows on a laptop screen.
    void setCompact(bool compact);

    DragDropWidget *drop_;
    SdCardsConnectionWidget *cards_;
    StagingCopiesWidget *staging_;
    DownloaderHistoryWidget *history_;
    QVBoxLayout *column_;
    QWidget *top_;
    bool compact_ = false;
};

} // namespace qorvin
