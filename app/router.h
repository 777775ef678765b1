#pragma once

#include "routes.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QStackedLayout;
class QVariantAnimation;

namespace qorvin {

// Builds the pages the router shows.
struct RouterPages {
    // The page of one route on a location's path.
    std::function<QWidget *(const RouteMatch &, Router &)> build;
    // The page for a location that matches no route.
    std::function<QWidget *(const QString &location, Router &)> error;
};

// The page stack. Showing a location builds one page per route on its path, outermost at the
// bottom; pages beneath the top stay alive, hidden, with their state. The page on top gets the
// keyboard focus on its first control whenever it changes.
class Router : public QWidget {
    Q_OBJECT
public:
    Router(RouterPages pages, const QString &initialLocation, QWidget *parent = nullptr);

    // The location of the top page.
    QString location() const;
    QStringList stackLocations() const;
    QWidget *currentPage() const;
    int depth() const { return int(stack_.size()); }

    // Replaces the whole stack by the location's stack. Pages the new stack shares with the
    // old one (same location at the same depth, from the bottom) are kept.
    void go(const QString &location);
    // Puts the location's page on top of the stack.
    void push(const QString &location);
    // Replaces the top page by the location's page.
    void replace(const QString &location);
    bool canPop() const { return stack_.size() > 1; }
    void pop();

    // Off for screenshots and tests: pages appear at once.
    static void setAnimationsEnabled(bool enabled);
    static bool animationsEnabled();

Q_SIGNALS:
    void locationChanged(const QString &location);

protected:
    // The first page shown gets the focus like every page opened later.
    void showEvent(QShowEvent *event) override;

private:
    struct Entry {
        QString location;
        std::optional<RouteId> id;
        QPointer<QWidget> page;
    };

    Entry build(const RouteMatch &match);
    Entry buildLast(const QString &location);
    void showTop(bool reveal);
    void removeEntry(Entry &entry);

    RouterPages pages_;
    QList<Entry> stack_;
    QStackedLayout *layout_;
    QVariantAnimation *reveal_ = nullptr;
    bool focusGiven_ = false;
};

} // namespace qorvin
