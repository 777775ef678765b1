#pragma once

#include <QComboBox>

#include <functional>

namespace qorvin {

class SettingsCubit;

// One entry of a BooleanDropdown.
struct Choice {
    QString label;
    bool value;
};

// The interface language: English, French, German. Picking one stores it and switches the
// whole interface.
class LanguageDropdown : public QComboBox {
    Q_OBJECT
public:
    explicit LanguageDropdown(SettingsCubit &settings, QWidget *parent = nullptr);

    // The locale names in entry order.
    static const QStringList &codes();

private:
    void showSelection();
    SettingsCubit &settings_;
};

// A True/False selector; when disabled it only shows the value.
class BooleanDropdown : public QComboBox {
    Q_OBJECT
public:
    BooleanDropdown(bool value, bool disabled, std::function<void(bool)> onChanged,
                    QWidget *parent = nullptr);

    void setValue(bool value);
    bool value() const;
    // Does nothing while disabled.
    void showPopup() override;

private:
    bool disabled_;
};

} // namespace qorvin
