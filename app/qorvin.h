#pragma once

#include "core/navigator_key.h"
#include "settings/settings_cubit.h"

#include <QWidget>

#include <memory>

class QLabel;
class QVBoxLayout;

namespace qorvin {

// The root screen. It owns the settings store and is what the root navigator key points at,
// so jobs can reach the settings and the message bar.
class Qorvin : public QWidget, public RootContext {
    Q_OBJECT
public:
    explicit Qorvin(PreferenceStore &store, QWidget *parent = nullptr);
    ~Qorvin() override;

    SettingsCubit &settings() override { return *settings_; }
    void showMessage(const QString &text, bool isError) override;

    // The label showing the last message; for tests.
    QLabel *messageBar() const { return messageBar_; }

private:
    std::unique_ptr<SettingsCubit> settings_;
    QVBoxLayout *layout_ = nullptr;
    QLabel *messageBar_ = nullptr;
};

} // namespace qorvin
