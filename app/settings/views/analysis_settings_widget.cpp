#include "settings/views/analysis_settings_widget.h"

#include "app_logger.h"
#include "components/accessibility.h"
#include "components/async_button.h"
#include "components/elided_label.h"
#include "components/info_icon.h"
#include "components/language_change.h"
#include "components/literal_text.h"
#include "jobs/util/job_context.h"
#include "l10n/s.h"
#include "material_icons.h"
#include "settings/settings_cubit.h"
#include "settings/views/dropdowns.h"
#include "settings/views/file_chooser.h"
#include "theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>

namespace qorvin {

namespace {

constexpr int kIconSize = 18;

QString pickingError(qsizetype count) {
    return QStringLiteral("expected one file, got %1").arg(count);
}

QString pickingFailed(const char *what) {
    return QStringLiteral("Error during file picking: ") + QString::fromUtf8(what);
}

QFrame *card(const QString &objectName, QWidget *parent) {
    auto *frame = new QFrame(parent);
    frame->setObjectName(objectName);
    return frame;
}

QLabel *heading(QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setFont(theme::font(theme::TextStyle::titleMedium));
    return label;
}

QLabel *decorativeIcon(const QString &name, QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setPixmap(material_icons::pixmap(name, theme::primary, kIconSize));
    label->setFixedSize(kIconSize, kIconSize);
    accessibility::markDecorative(label);
    return label;
}

} // namespace

AnalysisSettingsWidget::AnalysisSettingsWidget(SettingsCubit &settings, QWidget *parent)
    : QWidget(parent)
    , settings_(settings) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    // Language.
    QFrame *languageCard = card(QStringLiteral("SurfaceCard"), this);
    auto *languageColumn = new QVBoxLayout(languageCard);
    languageColumn->setContentsMargins(16, 16, 16, 16);
    QLabel *languageTitle = heading(languageCard);
    languageColumn->addWidget(languageTitle);
    auto *languageRow = new QHBoxLayout();
    languageRow->addWidget(decorativeIcon(QStringLiteral("language"), languageCard));
    language_ = new LanguageDropdown(settings_, languageCard);
    languageTitle->setBuddy(language_);
    languageRow->addWidget(language_);
    languageRow->addStretch(1);
    languageColumn->addLayout(languageRow);
    layout->addWidget(languageCard);

    // Analysis.
    QFrame *analysisCard = card(QStringLiteral("WhiteCard"), this);
    auto *analysisColumn = new QVBoxLayout(analysisCard);
    analysisColumn->setContentsMargins(16, 16, 16, 16);
    QLabel *analysisTitle = heading(analysisCard);
    analysisColumn->addWidget(analysisTitle);
    auto *flagRow = new QHBoxLayout();
    networkIcon_ = new QLabel(analysisCard);
    networkIcon_->setObjectName(QStringLiteral("NetworkIcon"));
    networkIcon_->setFixedSize(kIconSize, kIconSize);
    flagRow->addWidget(networkIcon_);
    localAnalysis_ = new BooleanDropdown(
        settings_.state().localAnalysisEnabled, true,
        [this](bool enabled) { settings_.setLocalAnalysisEnabled(enabled); }, analysisCard);
    analysisTitle->setBuddy(localAnalysis_);
    flagRow->addWidget(localAnalysis_);
    flagRow->addStretch(1);
    analysisColumn->addLayout(flagRow);

    binaryRows_ = new QWidget(analysisCard);
    auto *binaryColumn = new QVBoxLayout(binaryRows_);
    binaryColumn->setContentsMargins(0, 8, 0, 0);
    auto *pathTitleRow = new QHBoxLayout();
    QLabel *pathTitle = heading(binaryRows_);
    pathTitleRow->addWidget(pathTitle);
    info_ = new InfoIcon(kIconSize, theme::primary, binaryRows_);
    pathTitleRow->addWidget(info_);
    pathTitleRow->addStretch(1);
    binaryColumn->addLayout(pathTitleRow);
    auto *pathRow = new QHBoxLayout();
    binaryPath_ = new ElidedLabel(binaryRows_);
    binaryPath_->setObjectName(QStringLiteral("BinaryPath"));
    binaryPath_->setFont(theme::font(14));
    pathRow->addWidget(binaryPath_, 1);
    browse_ = new AsyncButton(
        {QString(), {}, AsyncButtonStyle::small, true, [this]() { return _pickBinary(); }},
        binaryRows_);
    pathRow->addWidget(browse_);
    binaryColumn->addLayout(pathRow);
    analysisColumn->addWidget(binaryRows_);
    layout->addWidget(analysisCard);

    onLanguageChange(this, [=, this] {
        const S s;
        // Each title labels its selector for screen readers (a buddy reads "&" as a marker).
        languageTitle->setText(escapeMnemonics(s.languageSelectorTitle()));
        analysisTitle->setText(escapeMnemonics(s.analysisLocalProcessing()));
        accessibility::explainDisabled(localAnalysis_, s.analysisLocalFixed());
        pathTitle->setText(s.analysisBinaryPath());
        info_->setTexts(s.analysisInfoName(), s.analysisTooltip());
        browse_->setText(s.browse());
        browse_->setAccessibleDescription(s.selectBin());
        redraw();
    });
    connect(&settings_, &StateHolderBase::changed, this, [this] { redraw(); });
}

void AnalysisSettingsWidget::redraw() {
    const SettingsState &state = settings_.state();
    networkIconName_ =
        state.localAnalysisEnabled ? QStringLiteral("wifi_off") : QStringLiteral("wifi");
    networkIcon_->setPixmap(material_icons::pixmap(networkIconName_, theme::primary, kIconSize));
    accessibility::nameIcon(networkIcon_, state.localAnalysisEnabled ? S().analysisNetworkOff()
                                                                     : S().analysisNetworkOn());
    localAnalysis_->setValue(state.localAnalysisEnabled);
    binaryRows_->setVisible(state.localAnalysisEnabled);
    binaryPath_->setFullText(state.analysisBinaryPath.value_or(S().noBinarySelected()));
}

QCoro::Task<> AnalysisSettingsWidget::_pickBinary() {
    QPointer<AnalysisSettingsWidget> self(this);
    try {
        const std::optional<QStringList> chosen = co_await chooseProgram(window(), S().selectBin());
        if (!chosen)
            co_return;
        if (chosen->size() != 1)
            throw std::runtime_error(pickingError(chosen->size()).toStdString());
        const QString path = chosen->first();
        if (!self)
            co_return;
        if (!isAcceptableProgram(path)) {
            if (RootContext *context = currentRootContext())
                context->showMessage(S().analysisNotAProgram(path), true);
            co_return;
        }
        co_await settings_.setAnalysisBinaryPath(path);
    } catch (const std::exception &error) {
        AppLogger::instance().debug(pickingFailed(error.what()));
    }
}

} // namespace qorvin
