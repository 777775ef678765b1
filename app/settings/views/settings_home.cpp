#include "settings/views/settings_home.h"

#include "components/app_scaffold.h"
#include "components/language_change.h"
#include "l10n/s.h"
#include "settings/views/analysis_settings_widget.h"
#include "settings/views/settings_resources_widget.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace qorvin {

SettingsHome::SettingsHome(SettingsCubit &settings, Router &router, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("SettingsHome"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 0, 16, 0);
    column->setSpacing(16);
    resources_ = new SettingsResourcesWidget(router, content);
    analysis_ = new AnalysisSettingsWidget(settings, content);
    column->addWidget(resources_);
    column->addWidget(analysis_);
    column->addStretch(1);

    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page scrolls to whichever control has the focus; the area itself is no Tab stop.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(content);

    auto *scaffold = new AppScaffold(QString(), scroll);
    onLanguageChange(scaffold, [scaffold] { scaffold->setTitle(S().settingsHomeTitle()); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold);
}

} // namespace qorvin
