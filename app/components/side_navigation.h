#pragma once

#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace qorvin {

class Router;
class NavigationDestination;

// The panel beside every signed-in page: Home, Device and File Management, then Help and
// Settings at the bottom. The marked destination follows the router's location.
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
    NavigationDestination *destination(int index) const { return destinations_.value(index); }
    QPushButton *helpButton() const { return help_; }
    QPushButton *settingsButton() const { return settings_; }

    // Signing out returns to the sign-in page and drops the signed-in stack.
    void onSignedOut();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void select(std::optional<int> index);
    void updatePanelWidth();

    Router &router_;
    QWidget *panel_;
    QWidget *child_;
    QList<NavigationDestination *> destinations_;
    QPushButton *help_;
    QPushButton *settings_;
    std::optional<int> selected_;
};

// One destination of the side navigation: icon in an indicator, label below.
class NavigationDestination : public QWidget {
    Q_OBJECT
public:
    NavigationDestination(const QPixmap &icon, QWidget *parent = nullptr);

    void setLabel(const QString &label);
    QString label() const;
    void setSelected(bool selected);
    bool isSelected() const;

Q_SIGNALS:
    void chosen();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QWidget *indicator_;
    QLabel *label_;
};

} // namespace qorvin
