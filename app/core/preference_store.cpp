#include "core/preference_store.h"

namespace qorvin {

PreferenceStore::PreferenceStore()
    : settings_(std::make_unique<QSettings>()) {}

PreferenceStore::PreferenceStore(const QString &filePath)
    : settings_(std::make_unique<QSettings>(filePath, QSettings::IniFormat)) {}

std::optional<QString> PreferenceStore::getString(const QString &key) const {
    const QVariant value = settings_->value(key);
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

std::optional<bool> PreferenceStore::getBool(const QString &key) const {
    const QVariant value = settings_->value(key);
    if (!value.isValid())
        return std::nullopt;
    return value.toBool();
}

void PreferenceStore::setString(const QString &key, const QString &value) {
    settings_->setValue(key, value);
    flush();
}

void PreferenceStore::setBool(const QString &key, bool value) {
    settings_->setValue(key, value);
    flush();
}

void PreferenceStore::remove(const QString &key) {
    settings_->remove(key);
    flush();
}

void PreferenceStore::flush() {
    settings_->sync();
    if (settings_->status() != QSettings::NoError)
        throw PreferenceStoreError("Cannot write the preferences to " +
                                   settings_->fileName().toStdString());
}

} // namespace qorvin
