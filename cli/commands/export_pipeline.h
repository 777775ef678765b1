#pragma once

#include <QCoroTask>
#include <QString>

namespace qorvin {
class ExtractorCubit;
}

namespace qorvin::cli {

// Runs the configured `extraction` into `exportDir` with progress lines and "export: DIR", then,
// when `analyse` is set and the export was not marked as failed, the analysis. Gives the exit
// status. What `import` and `cards copy --import` share.
QCoro::Task<int> extractThenAnalyse(ExtractorCubit *extraction, QString exportDir, bool analyse);

} // namespace qorvin::cli
