#pragma once

#include <QList>
#include <QWidget>

#include <optional>

namespace qorvin {

class NavigationButton;
class Router;

// The panel beside every signed-in page: Home, Device and File Management, then Help and
// Settings at the bottom. The marked entry follows the router's location. Every entry is a Tab
// stop (panel first, then the page) named in the interface language.
class SideNavigation : public QWidget {
    Q_OBJECT
public:
    SideNavigation(Router &router, QWidget *child, QWidget *parent = nullptr);

    // The destination marked for a location: 0 home, 1 device, 2 file management, or none.
    static std::optional<int> selectedIndexFor(const QString &location);
    // Where choosing destination `index` goes.
    static QString locationOfDestination(int index);

    std::optional<int> selectedIndex() const { return selected_; }
    // Marks `index` at once, then goes to its page.
    void chooseDestination(int index);

    QWidget *panel() const { return panel_; }
    QWidget *child() const { return child_; }
    NavigationButton *destination(int index) const { return destinations_.value(index); }
    NavigationButton *helpButton() const { return help_; }
    NavigationButton *settingsButton() const { return settings_; }

    // Signing out returns to the sign-in page and drops the signed-in stack.
    void onSignedOut();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showLocation(const QString &location);
    void select(std::optional<int> index);
    void updatePanelWidth();

    Router &router_;
    QWidget *panel_;
    QWidget *child_;
    QList<NavigationButton *> destinations_;
    NavigationButton *help_;
    NavigationButton *settings_;
    std::optional<int> selected_;
};

} // namespace qorvin
