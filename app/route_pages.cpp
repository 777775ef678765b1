#include "route_pages.h"

#include "components/side_navigation.h"
#include "core/service_registry.h"
#include "device/device_cubit.h"
#include "device/views/device_home.h"
#include "home/views/home_page.h"
#include "l10n/s.h"
#include "pages/placeholder_page.h"
#include "settings/views/document_pages.h"
#include "settings/views/settings_home.h"

#include <QLabel>

namespace qorvin {

namespace {

// The page content of one route, before the frame around it.
QWidget *contentOf(const RouteMatch &match, Router &router, SettingsCubit &settings,
                   FirmwareCubit &firmware) {
    switch (match.id) {
    case RouteId::publicPrivacyPolicy:
    case RouteId::privacyPolicy:
        return new PrivacyPolicyPage;
    case RouteId::publicTermsAndConditions:
    case RouteId::termsAndConditions:
        return new TermsAndConditions;
    case RouteId::home:
        return new HomePage;
    case RouteId::help:
        return new HelpPage;
    case RouteId::settings:
        return new SettingsHome(settings, router);
    case RouteId::device:
        // Registration joins once the signed-in user's roles are known here.
        if (ServiceRegistry::instance().isRegistered<DeviceCubit>())
            return new DeviceHome(ServiceRegistry::instance().get<DeviceCubit>(), firmware, {});
        return new PlaceholderPage([] { return S().device(); });
    // Pages that come with their own features.
    case RouteId::auth:
        return new PlaceholderPage([] { return S().login(); });
    case RouteId::extractorHistory:
        return new PlaceholderPage([] { return S().extractorHistoryTitle(); });
    case RouteId::fileDownloader:
        return new PlaceholderPage([] { return S().downloader(); });
    case RouteId::extractorProcess:
        return new PlaceholderPage([] { return S().extractorProcessTitle(); });
    }
    return new RouteErrorPage(match.location);
}

} // namespace

void makeTextsSelectable(QWidget *page) {
    for (QLabel *label : page->findChildren<QLabel *>()) {
        if (label->property("plainText").toBool() || !label->pixmap().isNull())
            continue;
        label->setTextInteractionFlags(label->textInteractionFlags() | Qt::TextSelectableByMouse);
    }
}

RouterPages routePages(SettingsCubit &settings, FirmwareCubit &firmware) {
    return RouterPages{
        [&settings, &firmware](const RouteMatch &match, Router &router) -> QWidget * {
            QWidget *content = contentOf(match, router, settings, firmware);
            if (transitionOf(match.id) == RouteTransition::none)
                makeTextsSelectable(content);
            if (hasSideNavigation(match.id))
                return new SideNavigation(router, content);
            return content;
        },
        [](const QString &location, Router &) -> QWidget * {
            return new RouteErrorPage(location);
        }};
}

} // namespace qorvin
