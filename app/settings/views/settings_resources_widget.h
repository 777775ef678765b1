#pragma once

#include <QFrame>

class QPushButton;

namespace qorvin {

class Router;

// The "Resources" card: links to the privacy policy and the terms, and signing out.
class SettingsResourcesWidget : public QWidget {
    Q_OBJECT
public:
    explicit SettingsResourcesWidget(Router &router, QWidget *parent = nullptr);

    QPushButton *privacyButton() const { return privacy_; }
    QPushButton *termsButton() const { return terms_; }

private:
    QPushButton *privacy_;
    QPushButton *terms_;
    QPushButton *logout_;
};

} // namespace qorvin
