#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace qorvin {

// What the extraction worker gets: plain values only, copied to the worker thread.
struct ExtractDataParams {
    QString exportDir;
    std::optional<QString> archivePath;
    std::optional<QString> sourceDirectory;
    std::optional<QStringList> filePaths;
};

} // namespace qorvin
