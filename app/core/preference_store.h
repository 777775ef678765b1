#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <stdexcept>

namespace qorvin {

class PreferenceStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The platform's key-value preference store (QSettings in the user's configuration folder).
// Every write is flushed at once; a store that cannot be written fails the write.
class PreferenceStore {
public:
    PreferenceStore();
    // A store in a given file; for tests and tools.
    explicit PreferenceStore(const QString &filePath);

    std::optional<QString> getString(const QString &key) const;
    std::optional<bool> getBool(const QString &key) const;
    void setString(const QString &key, const QString &value);
    void setBool(const QString &key, bool value);
    void remove(const QString &key);

    QString fileName() const { return settings_->fileName(); }

private:
    void flush();
    std::unique_ptr<QSettings> settings_;
};

} // namespace qorvin
