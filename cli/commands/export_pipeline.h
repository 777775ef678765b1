#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace qorvin {
class ExtractorCubit;
}

namespace qorvin::cli {

// What the command has done before the import, for its result ("staging: DIR").
struct EarlierResult {
    QJsonObject fields;
    QStringList lines;
};

// A name used today means adding to that export, as the window does once the user agrees: says
// so on stderr before the import starts, and adds "addedToExisting" to `earlier` for the result.
void noteExistingExport(const QString &exportName, EarlierResult &earlier);

// Runs the configured `extraction` into `exportDir` as the stage "import", then, when `analyse`
// is set and the export was not marked as failed, the analysis as the stage "analysis"; ends
// with the result (exportDir) or the error event. `totalBytes`, when known, is what the import
// brings in, and `bytesDone` tells how much has arrived. Gives the exit status. What `import` and
// `cards copy --import` share.
QCoro::Task<int> extractThenAnalyse(ExtractorCubit *extraction, QString exportDir, bool analyse,
                                    qint64 totalBytes = 0, EarlierResult earlier = {},
                                    std::function<qint64()> bytesDone = {});

} // namespace qorvin::cli
