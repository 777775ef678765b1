/*
 * Keeps a stack of pages and shows the top one. go, push, replace and pop first change stack_ and
 * then call showTop, which alone switches the visible widget, runs the reveal, emits
 * locationChanged and moves the focus. Entries hold their pages through QPointer because the
 * widget tree owns them, so a page deleted elsewhere reads as null. The animation switch is one
 * flag for all routers of the process.
 */
#include "router.h"

#include "components/page_focus.h"

#include <QStackedLayout>
#include <QVariantAnimation>

namespace qorvin {

namespace {

constexpr int kTransitionMilliseconds = 300;
bool gAnimationsEnabled = true;

} // namespace

void routerGo(Router &router, const QString &location) {
    router.go(location);
}
void routerPush(Router &router, const QString &location) {
    router.push(location);
}
void routerReplace(Router &router, const QString &location) {
    router.replace(location);
}

Router::Router(RouterPages pages, const QString &initialLocation, QWidget *parent)
    : QWidget(parent)
    , pages_(std::move(pages))
    , layout_(new QStackedLayout(this)) {
    setObjectName(QStringLiteral("Router"));
    layout_->setContentsMargins(0, 0, 0, 0);
    // Comes last because the page builders receive this router. The widget is not visible yet, so
    // showTop neither animates nor sets the focus; showEvent makes up for the focus.
    go(initialLocation);
}

void Router::setAnimationsEnabled(bool enabled) {
    gAnimationsEnabled = enabled;
}

bool Router::animationsEnabled() {
    return gAnimationsEnabled;
}

QString Router::location() const {
    return stack_.isEmpty() ? QString() : stack_.last().location;
}

QStringList Router::stackLocations() const {
    QStringList locations;
    for (const Entry &entry : stack_)
        locations.append(entry.location);
    return locations;
}

QWidget *Router::currentPage() const {
    return stack_.isEmpty() ? nullptr : stack_.last().page.data();
}

Router::Entry Router::build(const RouteMatch &match) {
    QWidget *page = pages_.build(match, *this);
    layout_->addWidget(page);
    return Entry{match.location, match.id, page};
}

// Builds only the last route of the chain. Pushing "/auth/settings/privacyPolicy" therefore adds
// one page, where go() would stack three. An error page gets no id, which also keeps showTop from
// animating it.
Router::Entry Router::buildLast(const QString &location) {
    const auto chain = matchLocation(location);
    if (!chain) {
        QWidget *page = pages_.error(location, *this);
        layout_->addWidget(page);
        return Entry{location, std::nullopt, page};
    }
    return build(chain->last());
}

void Router::removeEntry(Entry &entry) {
    if (entry.page) {
        layout_->removeWidget(entry.page);
        // Not deleted at once, since a control on this very page may have started the navigation
        // and its handler may still be running. Until the event loop deletes the page, hiding
        // keeps it off the screen.
        entry.page->deleteLater();
        entry.page->hide();
    }
}

void Router::go(const QString &location) {
    const QString before = this->location();
    const auto chain = matchLocation(location);
    QList<Entry> next;
    if (chain) {
        for (qsizetype i = 0; i < chain->size(); ++i) {
            const RouteMatch &match = chain->at(i);
            // From ["/auth", "/auth/settings"], going to "/auth/settings/privacyPolicy" keeps both
            // pages and builds the third. Locations are compared with their query, so a changed
            // query rebuilds the top page but not those beneath.
            const bool kept = next.size() == i && i < stack_.size() && stack_[i].page &&
                              stack_[i].location == match.location;
            next.append(kept ? stack_[i] : build(match));
        }
    } else {
        next.append(buildLast(location));
    }
    // Runs after the new stack is complete, so that pages carried over are recognised by their
    // widget and survive.
    for (Entry &old : stack_) {
        const bool kept = std::any_of(next.begin(), next.end(),
                                      [&](const Entry &e) { return e.page == old.page; });
        if (!kept)
            removeEntry(old);
    }
    stack_ = next;
    showTop(this->location() != before);
}

void Router::push(const QString &location) {
    stack_.append(buildLast(location));
    showTop(true);
}

void Router::replace(const QString &location) {
    if (stack_.isEmpty()) {
        go(location);
        return;
    }
    Entry old = stack_.takeLast();
    removeEntry(old);
    stack_.append(buildLast(location));
    showTop(true);
}

void Router::pop() {
    if (!canPop())
        return;
    // canPop() guarantees that a page remains beneath to be shown.
    Entry old = stack_.takeLast();
    removeEntry(old);
    showTop(false);
}

void Router::showTop(bool reveal) {
    // Stopping an animation midway does not emit finished, so its cleanup is done here: the masks
    // are cleared below and either branch sets the stacking mode again.
    if (reveal_) {
        reveal_->stop();
        reveal_->deleteLater();
        reveal_ = nullptr;
    }
    QWidget *top = currentPage();
    if (!top)
        return;
    for (const Entry &entry : stack_) {
        if (entry.page)
            entry.page->clearMask();
    }
    // Needs a page beneath to be revealed over and a visible router. Pushing
    // "/auth/extractorHistory/process" animates, "/auth/help" does not, as its route has no
    // transition.
    const bool animate = reveal && gAnimationsEnabled && stack_.last().id &&
                         transitionOf(*stack_.last().id) == RouteTransition::size &&
                         stack_.size() > 1 && isVisible();
    layout_->setCurrentWidget(top);
    if (animate) {
        // The page is revealed from its middle outwards over the page beneath.
        layout_->setStackingMode(QStackedLayout::StackAll);
        // StackAll shows every page of the layout, so the new one has to be lifted above the
        // others.
        top->raise();
        reveal_ = new QVariantAnimation(this);
        reveal_->setStartValue(0.0);
        reveal_->setEndValue(1.0);
        reveal_->setDuration(kTransitionMilliseconds);
        reveal_->setEasingCurve(QEasingCurve::OutCubic);
        QPointer<QWidget> page(top);
        connect(reveal_, &QVariantAnimation::valueChanged, this, [page](const QVariant &value) {
            if (!page)
                return;
            // For a page 600 high at value 0.5 the strip is 300 high and starts at 150, leaving
            // equal hidden bands above and below.
            const int height = int(page->height() * value.toReal());
            page->setMask(QRegion(0, (page->height() - height) / 2, page->width(), height));
        });
        connect(reveal_, &QVariantAnimation::finished, this, [this, page] {
            if (page)
                page->clearMask();
            layout_->setStackingMode(QStackedLayout::StackOne);
            layout_->setCurrentWidget(currentPage());
        });
        reveal_->start();
    } else {
        layout_->setStackingMode(QStackedLayout::StackOne);
    }
    // A handler of locationChanged may navigate again and remove this page, so it is checked for
    // being alive and still on top before it gets the focus.
    QPointer<QWidget> shown(top);
    Q_EMIT locationChanged(location());
    // After the signal, so that the page's navigation already marks the new location.
    if (shown && shown == currentPage() && isVisible())
        focusFirstControl(shown);
}

void Router::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Only the first showing sets the focus; hiding and showing the window again leaves it where
    // the user had it.
    if (!focusGiven_) {
        focusGiven_ = true;
        focusFirstControl(currentPage());
    }
}

} // namespace qorvin
