#include "store/store_history_loader.h"

#include "store/store_scanner.h"

#include <QDir>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

namespace qorvin {

namespace {

// How long a reported change may settle before the scan that shows it.
constexpr std::chrono::milliseconds kSettleTime{200};

} // namespace

StoreHistoryLoader::StoreHistoryLoader(QString dataRoot, QObject *parent)
    : QObject(parent)
    , dataRoot_(std::move(dataRoot))
    , scanner_(std::make_shared<StoreScanner>(dataRoot_)) {
    connect(&watcher_, &QFutureWatcher<Result>::finished, this, &StoreHistoryLoader::finished);
    if (scanner_->changeDescriptor() >= 0) {
        changes_ = new QSocketNotifier(scanner_->changeDescriptor(), QSocketNotifier::Read, this);
        connect(changes_, &QSocketNotifier::activated, this, [this] {
            // A burst of changes (a copy into an export) is read by one scan a little later.
            changes_->setEnabled(false);
            QTimer::singleShot(kSettleTime, this, &StoreHistoryLoader::reload);
        });
    }
}

StoreHistoryLoader::~StoreHistoryLoader() {
    watcher_.disconnect(this);
}

void StoreHistoryLoader::reload() {
    if (scanning_) {
        again_ = true;
        return;
    }
    scanning_ = true;
    watcher_.setFuture(QtConcurrent::run([scanner = scanner_, root = dataRoot_]() -> Result {
        Result result;
        try {
            // With its parents: a support directory removed while the app runs must not leave
            // the history loading for ever.
            if (!QDir(root).exists())
                QDir().mkpath(root);
            result.map = scanner->rescan();
        } catch (const std::exception &error) {
            result.error = QString::fromUtf8(error.what());
        }
        return result;
    }));
}

void StoreHistoryLoader::finished() {
    // Taken, not copied: a copy of a large store would be made on the UI thread.
    const Result result = watcher_.future().takeResult();
    scanning_ = false;
    if (changes_)
        changes_->setEnabled(true);
    if (result.error)
        Q_EMIT failed(*result.error);
    else
        Q_EMIT loaded(result.map);
    if (again_) {
        again_ = false;
        reload();
    }
}

} // namespace qorvin
