#include "settings/views/dropdowns.h"

#include "app_logger.h"
#include "components/language_change.h"
#include "l10n/s.h"
#include "settings/settings_cubit.h"

#include <exception>

namespace qorvin {

namespace {

QCoro::Task<> storeLocale(SettingsCubit &settings, QString code) {
    try {
        co_await settings.setLocale(QLocale(code));
    } catch (const std::exception &error) {
        AppLogger::instance().e(QStringLiteral("Cannot store the language"),
                                QString::fromUtf8(error.what()));
    }
}

} // namespace

const QStringList &LanguageDropdown::codes() {
    static const QStringList list{QStringLiteral("en_AU"), QStringLiteral("fr_CH"),
                                  QStringLiteral("de_CH")};
    return list;
}

LanguageDropdown::LanguageDropdown(SettingsCubit &settings, QWidget *parent)
    : QComboBox(parent)
    , settings_(settings) {
    setObjectName(QStringLiteral("LanguageDropdown"));
    for (const QString &code : codes())
        addItem(QString(), code);
    onLanguageChange(this, [this] {
        const S s;
        setItemText(0, s.english());
        setItemText(1, s.french());
        setItemText(2, s.german());
    });
    showSelection();
    connect(&settings_, &StateHolderBase::changed, this, [this] { showSelection(); });
    connect(this, &QComboBox::activated, this, [this](int index) {
        const QString code = itemData(index).toString();
        if (code != settings_.state().languageCode)
            storeLocale(settings_, code);
    });
}

void LanguageDropdown::showSelection() {
    setCurrentIndex(int(codes().indexOf(settings_.state().languageCode)));
}

BooleanDropdown::BooleanDropdown(bool value, bool disabled, std::function<void(bool)> onChanged,
                                 QWidget *parent)
    : QComboBox(parent)
    , disabled_(disabled) {
    setObjectName(QStringLiteral("BooleanDropdown"));
    addItem(QString(), true);
    addItem(QString(), false);
    onLanguageChange(this, [this] {
        const S s;
        setItemText(0, s.stringTrue());
        setItemText(1, s.stringFalse());
    });
    setValue(value);
    setEnabled(!disabled);
    connect(this, &QComboBox::activated, this, [this, onChanged](int index) {
        if (!disabled_ && onChanged)
            onChanged(itemData(index).toBool());
    });
}

void BooleanDropdown::setValue(bool value) {
    setCurrentIndex(value ? 0 : 1);
}

bool BooleanDropdown::value() const {
    return currentData().toBool();
}

void BooleanDropdown::showPopup() {
    if (!disabled_)
        QComboBox::showPopup();
}

} // namespace qorvin
