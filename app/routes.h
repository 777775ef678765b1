#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace qorvin {

class Router;

enum class RouteId {
    publicPrivacyPolicy,
    publicTermsAndConditions,
    auth,
    home,
    device,
    extractorHistory,
    fileDownloader,
    extractorProcess,
    help,
    settings,
    privacyPolicy,
    termsAndConditions,
};

// How a page appears: at once (and with selectable texts), or revealed by a 300 ms size
// transition.
enum class RouteTransition { none, size };

// One route on the path of a location, with the location up to and including it.
struct RouteMatch {
    RouteId id;
    QString location;
    // Decoded path parameters, in path order.
    QStringList pathParameters;
    // Decoded query parameters, in order; repeated names stay repeated.
    QList<QPair<QString, QString>> query;

    QStringList queryValues(const QString &name) const;
};

// The routes on the path of `location`, outermost first; nothing when no route matches.
std::optional<QList<RouteMatch>> matchLocation(const QString &location);

RouteTransition transitionOf(RouteId id);
// Signed-in pages sit inside the side navigation.
bool hasSideNavigation(RouteId id);

// One percent-encoded path segment ("a/b c" -> "a%2Fb%20c").
QString encodeSegment(const QString &value);

// What every route class offers: its location, and showing it on a router.
template <typename Route> struct RouteBase {
    // Shows the location, replacing the whole page stack by the route's stack.
    void go(Router &router) const;
    // Puts the route's page on top of the current stack.
    void push(Router &router) const;
    // Replaces the top page by the route's page.
    void replace(Router &router) const;

private:
    const Route &self() const { return static_cast<const Route &>(*this); }
};

struct PublicPrivacyPolicyRoute : RouteBase<PublicPrivacyPolicyRoute> {
    QString location() const { return QStringLiteral("/privacy"); }
};
struct PublicTermsAndConditionsRoute : RouteBase<PublicTermsAndConditionsRoute> {
    QString location() const { return QStringLiteral("/terms-conditions"); }
};
struct AuthRoute : RouteBase<AuthRoute> {
    QString location() const { return QStringLiteral("/auth"); }
};
struct HomeRoute : RouteBase<HomeRoute> {
    QString location() const { return QStringLiteral("/auth/home"); }
};
struct DeviceRoute : RouteBase<DeviceRoute> {
    QString location() const { return QStringLiteral("/auth/device"); }
};
struct ExtractorHistoryRoute : RouteBase<ExtractorHistoryRoute> {
    QString location() const { return QStringLiteral("/auth/extractorHistory"); }
};
struct HelpRoute : RouteBase<HelpRoute> {
    QString location() const { return QStringLiteral("/auth/help"); }
};
struct SettingsRoute : RouteBase<SettingsRoute> {
    QString location() const { return QStringLiteral("/auth/settings"); }
};
struct PrivacyPolicyRoute : RouteBase<PrivacyPolicyRoute> {
    QString location() const { return QStringLiteral("/auth/settings/privacyPolicy"); }
};
struct TermsAndConditionsRoute : RouteBase<TermsAndConditionsRoute> {
    QString location() const { return QStringLiteral("/auth/settings/termsAndConditions"); }
};

// The download page of one export; `status` is the name of a ProcessingState value.
struct FileDownloaderRoute : RouteBase<FileDownloaderRoute> {
    QString path;
    QString date;
    QString name;
    QString status;

    QString location() const;
    static std::optional<FileDownloaderRoute> fromMatch(const RouteMatch &match);
};

// The extraction page for dropped files, a ZIP archive or a folder of recordings.
struct ExtractorProcessRoute : RouteBase<ExtractorProcessRoute> {
    std::optional<QStringList> files;
    std::optional<QString> archive;
    std::optional<QString> dir;

    QString location() const;
    static ExtractorProcessRoute fromMatch(const RouteMatch &match);
};

} // namespace qorvin

namespace qorvin {

// Defined with the router, so route classes need not see its definition.
void routerGo(Router &router, const QString &location);
void routerPush(Router &router, const QString &location);
void routerReplace(Router &router, const QString &location);

template <typename Route> void RouteBase<Route>::go(Router &router) const {
    routerGo(router, self().location());
}
template <typename Route> void RouteBase<Route>::push(Router &router) const {
    routerPush(router, self().location());
}
template <typename Route> void RouteBase<Route>::replace(Router &router) const {
    routerReplace(router, self().location());
}

} // namespace qorvin
