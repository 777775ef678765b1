#pragma once

#include <QWidget>

namespace qorvin {

class AnalysisSettingsWidget;
class Router;
class SettingsCubit;
class SettingsResourcesWidget;

// The settings page: resources, language and analysis.
class SettingsHome : public QWidget {
    Q_OBJECT
public:
    SettingsHome(SettingsCubit &settings, Router &router, QWidget *parent = nullptr);

    SettingsResourcesWidget *resources() const { return resources_; }
    AnalysisSettingsWidget *analysis() const { return analysis_; }

private:
    SettingsResourcesWidget *resources_;
    AnalysisSettingsWidget *analysis_;
};

} // namespace qorvin
