#pragma once

#include <QCoroTask>
#include <QWidget>

class QLabel;

namespace qorvin {

class AsyncButton;
class BooleanDropdown;
class ElidedLabel;
class InfoIcon;
class LanguageDropdown;
class SettingsCubit;

// The language card and the analysis card, redrawn from the settings.
class AnalysisSettingsWidget : public QWidget {
    Q_OBJECT
public:
    explicit AnalysisSettingsWidget(SettingsCubit &settings, QWidget *parent = nullptr);

    LanguageDropdown *languageDropdown() const { return language_; }
    BooleanDropdown *localAnalysisDropdown() const { return localAnalysis_; }
    // The material icon name the network icon shows.
    QString networkIconName() const { return networkIconName_; }
    // The rows shown only while local analysis is on.
    QWidget *binaryRows() const { return binaryRows_; }
    ElidedLabel *binaryPathLabel() const { return binaryPath_; }
    AsyncButton *browseButton() const { return browse_; }
    InfoIcon *infoIcon() const { return info_; }
    QLabel *networkIcon() const { return networkIcon_; }

private:
    void redraw();
    QCoro::Task<> _pickBinary();

    SettingsCubit &settings_;
    LanguageDropdown *language_;
    QLabel *networkIcon_;
    QString networkIconName_;
    BooleanDropdown *localAnalysis_;
    QWidget *binaryRows_;
    ElidedLabel *binaryPath_;
    AsyncButton *browse_;
    InfoIcon *info_;
};

} // namespace qorvin
