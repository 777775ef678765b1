#pragma once

#include "store/staging_directories.h"

#include <QFutureWatcher>
#include <QList>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace qorvin {

class Router;

// Card copies whose recordings never reached an export, each with "Process", which opens the
// extraction screen on them. Hidden while there is none.
class StagingCopiesWidget : public QWidget {
    Q_OBJECT
public:
    StagingCopiesWidget(QString stagingRoot, Router &router, QWidget *parent = nullptr);

    // Looks at the staging directories again, off the UI thread.
    void reload();
    const QList<StagingDirectory> &copies() const { return copies_; }
    QList<QPushButton *> processButtons() const { return buttons_; }

Q_SIGNALS:
    void reloaded();

private:
    void present(const QList<StagingDirectory> &copies);

    QString stagingRoot_;
    Router &router_;
    QFutureWatcher<QList<StagingDirectory>> watcher_;
    bool again_ = false;
    QList<StagingDirectory> copies_;
    QList<QPushButton *> buttons_;
    QWidget *rows_ = nullptr;
    QVBoxLayout *column_;
};

} // namespace qorvin
