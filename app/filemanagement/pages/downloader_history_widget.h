#pragma once

#include "store/directory_data.h"

#include <QCoroTask>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include <chrono>

class QLabel;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace qorvin {

class AsyncButton;
class CircularProgressIndicator;
class FileStatusWidget;
class JobsCubit;
class Router;
class SettingsCubit;
class StoreHistoryLoader;

// The history of every export in the store, grouped by date, newest first, with each export's
// status and actions. The store is rescanned off the UI thread every few seconds.
class DownloaderHistoryWidget : public QWidget {
    Q_OBJECT
public:
    DownloaderHistoryWidget(QString dataRoot, JobsCubit &jobs, SettingsCubit &settings,
                            Router &router, QWidget *parent = nullptr,
                            std::chrono::milliseconds period = std::chrono::seconds(5));

    bool isLoading() const { return isLoading_; }
    const DirectoryMap &directoryMap() const { return _directoryMap; }
    StoreHistoryLoader *loader() const { return loader_; }
    AsyncButton *downloadsFolderButton() const { return downloadsFolder_; }
    // The header of a date's group, and the controls of one export row; null when not listed.
    QToolButton *dateHeader(const QString &date) const;
    FileStatusWidget *statusOf(const QString &date, const QString &name) const;
    // Opens or closes a date's group, as a click on its header does.
    void setExpanded(const QString &date, bool expanded);

    // Scans the store again now.
    void _loadDirectories();

Q_SIGNALS:
    // A scan finished and its result is shown.
    void reloaded();

private:
    void present(const DirectoryMap &map);
    // Replaces the groups whose exports differ from `old`; unchanged groups keep their widgets.
    void rebuildList(const DirectoryMap &old);
    QWidget *makeGroup(const QString &date, const DirectoryMap::Exports &exports);
    void dropGroup(const QString &date);
    QWidget *makeRow(const QString &date, const QString &name, const DirectoryData &data);
    QCoro::Task<> remove(QString date, QString name, QString path);
    // Re-hashes the export's recordings off the UI thread and tells the result in the snack bar.
    QCoro::Task<> verify(QString date, QString name, QString path);
    QCoro::Task<> chooseDownloadsFolder();

    JobsCubit &jobs_;
    SettingsCubit &settings_;
    Router &router_;
    StoreHistoryLoader *loader_;
    QTimer *_timer;
    bool isLoading_ = true;
    DirectoryMap _directoryMap;

    CircularProgressIndicator *spinner_;
    QWidget *content_;
    AsyncButton *downloadsFolder_;
    QVBoxLayout *groupsLayout_;
    QMap<QString, QWidget *> groups_;
    QMap<QString, bool> expanded_;
    QMap<QString, QToolButton *> headers_;
    QMap<QString, QMap<QString, FileStatusWidget *>> rows_;
};

} // namespace qorvin
