#include "pages/placeholder_page.h"
#include "router.h"
#include "routes.h"
#include "side_navigation.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

TEST(Routes, DownloaderLocationRoundTripsAwkwardValues) {
    const std::vector<FileDownloaderRoute> cases{
        {{},
         QStringLiteral("/home/me/data/2026-12-01/My Export"),
         QStringLiteral("2026-12-01"),
         QStringLiteral("My Export"),
         QStringLiteral("allDone")},
        {{},
         QStringLiteral("a/b?c=d&e#f%20"),
         QStringLiteral("x y"),
         QStringLiteral("100% über"),
         QStringLiteral("error")},
    };
    for (const FileDownloaderRoute &route : cases) {
        const QString location = route.location();
        EXPECT_TRUE(location.startsWith(QStringLiteral("/auth/extractorHistory/download/")));
        EXPECT_FALSE(location.contains(u' '));
        const auto chain = matchLocation(location);
        ASSERT_TRUE(chain) << location.toStdString();
        ASSERT_EQ(chain->size(), 3);
        const auto back = FileDownloaderRoute::fromMatch(chain->last());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->path, route.path);
        EXPECT_EQ(back->date, route.date);
        EXPECT_EQ(back->name, route.name);
        EXPECT_EQ(back->status, route.status);
    }
}

TEST(Routes, ProcessLocationWritesOnlyTheFieldsThatAreSet) {
    ExtractorProcessRoute nothing;
    EXPECT_EQ(nothing.location(), QStringLiteral("/auth/extractorHistory/process"));

    ExtractorProcessRoute archive;
    archive.archive = QStringLiteral("/tmp/my files/a&b=c.zip");
    EXPECT_EQ(archive.location(), QStringLiteral("/auth/extractorHistory/process?archive="
                                                 "%2Ftmp%2Fmy%20files%2Fa%26b%3Dc.zip"));

    ExtractorProcessRoute files;
    files.files = QStringList{QStringLiteral("/b/2.lmr"), QStringLiteral("/a/1 one.lmr")};
    files.dir = QStringLiteral("/c");
    const auto chain = matchLocation(files.location());
    ASSERT_TRUE(chain);
    EXPECT_EQ(chain->last().id, RouteId::extractorProcess);
    const ExtractorProcessRoute back = ExtractorProcessRoute::fromMatch(chain->last());
    EXPECT_EQ(back.files, files.files);
    EXPECT_EQ(back.dir, files.dir);
    EXPECT_EQ(back.archive, std::nullopt);

    const ExtractorProcessRoute fromArchive =
        ExtractorProcessRoute::fromMatch(matchLocation(archive.location())->last());
    EXPECT_EQ(fromArchive.archive, archive.archive);
    EXPECT_EQ(fromArchive.files, std::nullopt);
}

TEST(Routes, LocationsStackOnePagePerRouteOnTheirPath) {
    const std::vector<std::pair<QString, std::vector<RouteId>>> cases{
        {QStringLiteral("/auth"), {RouteId::auth}},
        {QStringLiteral("/auth/home"), {RouteId::auth, RouteId::home}},
        {QStringLiteral("/auth/settings/privacyPolicy"),
         {RouteId::auth, RouteId::settings, RouteId::privacyPolicy}},
        {QStringLiteral("/auth/extractorHistory/process?files=%2Fa"),
         {RouteId::auth, RouteId::extractorHistory, RouteId::extractorProcess}},
        {QStringLiteral("/privacy"), {RouteId::publicPrivacyPolicy}},
        {QStringLiteral("/terms-conditions"), {RouteId::publicTermsAndConditions}},
    };
    for (const auto &[location, ids] : cases) {
        const auto chain = matchLocation(location);
        ASSERT_TRUE(chain) << location.toStdString();
        ASSERT_EQ(chain->size(), qsizetype(ids.size())) << location.toStdString();
        for (size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ(chain->at(qsizetype(i)).id, ids[i]) << location.toStdString();
    }
    for (const QString &unknown :
         {QStringLiteral("/"), QStringLiteral("/home"), QStringLiteral("/auth/nowhere"),
          QStringLiteral("/auth/home/extra"), QStringLiteral("/auth/extractorHistory/download/a/b"),
          QStringLiteral("/auth/extractorHistory/download/a//c/d"), QStringLiteral("auth")})
        EXPECT_FALSE(matchLocation(unknown)) << unknown.toStdString();
}

// A router whose pages are labelled with their location, counting how many it built.
struct LabelledRouter {
    int built = 0;
    Router router{RouterPages{[this](const RouteMatch &match, Router &) -> QWidget * {
                                  ++built;
                                  return new QLabel(match.location);
                              },
                              [](const QString &location, Router &) -> QWidget * {
                                  return new RouteErrorPage(location);
                              }},
                  QStringLiteral("/auth")};
};

TEST(Router, GoKeepsThePagesBeneathAndPushReplaceWorkOnTheTop) {
    Router::setAnimationsEnabled(false);
    LabelledRouter r;
    QWidget *auth = r.router.currentPage();
    r.router.go(QStringLiteral("/auth/settings/privacyPolicy"));
    EXPECT_EQ(r.router.stackLocations(),
              (QStringList{QStringLiteral("/auth"), QStringLiteral("/auth/settings"),
                           QStringLiteral("/auth/settings/privacyPolicy")}));
    EXPECT_EQ(r.built, 3);
    QWidget *settings = nullptr;
    for (QLabel *page : r.router.findChildren<QLabel *>()) {
        if (page->text() == QStringLiteral("/auth/settings"))
            settings = page;
    }
    ASSERT_TRUE(settings);
    // Going to the parent drops only the top page; the sign-in page stays the same object.
    r.router.go(QStringLiteral("/auth/settings"));
    EXPECT_EQ(r.built, 3);
    EXPECT_EQ(r.router.currentPage(), settings);
    r.router.push(ExtractorProcessRoute().location());
    EXPECT_EQ(r.router.depth(), 3);
    EXPECT_EQ(r.router.location(), QStringLiteral("/auth/extractorHistory/process"));
    r.router.replace(HomeRoute().location());
    EXPECT_EQ(r.router.stackLocations(),
              (QStringList{QStringLiteral("/auth"), QStringLiteral("/auth/settings"),
                           QStringLiteral("/auth/home")}));
    r.router.pop();
    EXPECT_EQ(r.router.currentPage(), settings);
    r.router.go(QStringLiteral("/auth"));
    EXPECT_EQ(r.router.currentPage(), auth);
    EXPECT_FALSE(r.router.canPop());
}

TEST(Router, AnUnknownLocationShowsTheErrorPage) {
    Router::setAnimationsEnabled(false);
    LabelledRouter r;
    r.router.go(QStringLiteral("/auth/nowhere"));
    EXPECT_EQ(r.router.location(), QStringLiteral("/auth/nowhere"));
    EXPECT_TRUE(qobject_cast<RouteErrorPage *>(r.router.currentPage()));
    EXPECT_EQ(r.router.depth(), 1);
}

TEST(SideNavigation, SelectedDestinationFollowsTheLocation) {
    const std::vector<std::pair<QString, std::optional<int>>> cases{
        {QStringLiteral("/auth/home"), 0},
        {QStringLiteral("/auth/device"), 1},
        {QStringLiteral("/auth/extractorHistory"), 2},
        {ExtractorProcessRoute().location(), 2},
        {FileDownloaderRoute{{},
                             QStringLiteral("/p"),
                             QStringLiteral("d"),
                             QStringLiteral("n"),
                             QStringLiteral("allDone")}
             .location(),
         2},
        {QStringLiteral("/auth/help"), std::nullopt},
        {QStringLiteral("/auth/settings"), std::nullopt},
        {QStringLiteral("/auth/settings/privacyPolicy"), std::nullopt},
        {QStringLiteral("/auth/home?x=1"), std::nullopt},
    };
    for (const auto &[location, index] : cases)
        EXPECT_EQ(SideNavigation::selectedIndexFor(location), index) << location.toStdString();
    EXPECT_EQ(SideNavigation::locationOfDestination(0), QStringLiteral("/auth/home"));
    EXPECT_EQ(SideNavigation::locationOfDestination(1), QStringLiteral("/auth/device"));
    EXPECT_EQ(SideNavigation::locationOfDestination(2), QStringLiteral("/auth/extractorHistory"));
    EXPECT_EQ(SideNavigation::locationOfDestination(7), QStringLiteral("/auth/home"));
}

} // namespace
} // namespace qorvin
