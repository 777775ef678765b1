#pragma once

#include <QString>

namespace qorvin {

// Where the application keeps and finds things. Locations come from QStandardPaths, so the
// usual HOME and XDG_* variables move them.
namespace AppPaths {

// Sets the organisation and application names every location below is derived from.
void configureApplicationIdentity();

// Per-user application support directory (the export store and card staging live below it).
QString supportDir();
// Root of the export store: <support>/data.
QString dataRoot();
// Card staging directories: <support>/qorvinFiles.
QString stagingRoot();
// The system's downloads folder.
QString systemDownloadsDir();
// Assets shipped beside the program: <exe>/../share/qorvin-researcher/assets.
QString assetsDir();
// Our own programs shipped among the assets (analysis tool, mcumgr).
QString toolsDir();
QString settingsFile();
QString logFile();

} // namespace AppPaths

} // namespace qorvin
