#pragma once

#include "files/marker_lock.h"
#include "jobs/job_cubit.h"

#include <QCoroTask>
#include <QStringList>

namespace qorvin {

// Runs the analysis program (the user's choice, else the default tool) over one export
// directory while the export carries the `.2` marker.
class AnalysisJobCubit : public JobCubit {
    Q_OBJECT
public:
    explicit AnalysisJobCubit(QObject *parent = nullptr);

    // `args` holds one element, the export directory. Never fails to its caller.
    QCoro::Task<> run(QStringList args);

private:
    MarkerLock initialize(const QString &exportDir);
    void success(const QString &exportDir);
    void error(const QString &exportDir, const QString &errorText);
};

} // namespace qorvin
