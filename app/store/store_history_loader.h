#pragma once

#include "store/directory_data.h"

#include <QFutureWatcher>
#include <QObject>
#include <QSocketNotifier>
#include <QString>

#include <memory>
#include <optional>

namespace qorvin {

class StoreScanner;

// Rescans the export store on a worker thread and hands each result to the UI thread. Never
// two scans at once: a reload asked for while one runs starts once it has finished. A change
// to a watched directory of the store reloads by itself, shortly after it happened.
class StoreHistoryLoader : public QObject {
    Q_OBJECT
public:
    explicit StoreHistoryLoader(QString dataRoot, QObject *parent = nullptr);
    ~StoreHistoryLoader() override;

    // Creates the data root when it is missing, then scans it.
    void reload();
    bool isScanning() const { return scanning_; }

    struct Result {
        DirectoryMap map;
        std::optional<QString> error;
    };

Q_SIGNALS:
    // A finished scan; `map` is the whole store.
    void loaded(const qorvin::DirectoryMap &map);
    void failed(const QString &error);

private:
    void finished();

    QString dataRoot_;
    // Shared with the worker, so a scan still running when the loader goes has a scanner.
    std::shared_ptr<StoreScanner> scanner_;
    QFutureWatcher<Result> watcher_;
    // Raised when the scanner's watches report a change; quiet while a scan runs, which reads
    // what they reported.
    QSocketNotifier *changes_ = nullptr;
    bool scanning_ = false;
    bool again_ = false;
};

} // namespace qorvin
