#pragma once

#include <QCoroTask>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLineEdit;
class QListWidget;

namespace qorvin {

class AsyncButton;
class ExtractorCubit;
class JobsCubit;
class Router;

// The extraction screen: the recordings brought in, a name for the export, and "Process Files".
class ExtractorProcessPage : public QWidget {
    Q_OBJECT
public:
    ExtractorProcessPage(JobsCubit &jobs, Router &router, std::optional<QStringList> files,
                         std::optional<QString> archive, std::optional<QString> dir,
                         QWidget *parent = nullptr);
    ~ExtractorProcessPage() override;

    ExtractorCubit *extractionJob() const { return extractionJob_; }
    QLineEdit *nameField() const { return name_; }
    AsyncButton *processButton() const { return process_; }
    QListWidget *uploads() const { return uploads_; }

    // What "Process Files" does.
    QCoro::Task<> processFiles();

private:
    // Asks whether to add to today's export of that name; true to add, false to rename.
    QCoro::Task<bool> confirmMerge(QString name);

    JobsCubit &jobs_;
    Router &router_;
    ExtractorCubit *extractionJob_;
    QLineEdit *name_;
    AsyncButton *process_;
    QListWidget *uploads_;
};

} // namespace qorvin
