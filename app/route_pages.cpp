/*
 * Turns a matched route into the widget that shows it. routePages returns the two builders that
 * the router calls, one for matched routes and one for locations without a route. The first gets
 * the bare page from contentOf, makes its labels selectable where the route has no transition, and
 * puts it inside the side navigation where the route has one. Services come from the
 * ServiceRegistry while a page is being built, so what is registered at that moment shapes the
 * device and sign-in pages.
 */
#include "route_pages.h"

#include "auth/auth_bloc.h"
#include "auth/views/auth_page.h"
#include "core/app_paths.h"
#include "core/service_registry.h"
#include "device/device_cubit.h"
#include "device/register_permission.h"
#include "device/several/server_registrar.h"
#include "device/views/device_home.h"
#include "fhir/repositories/device_gql_repository.h"
#include "filemanagement/pages/extractor_process_page.h"
#include "filemanagement/pages/file_downloader_page.h"
#include "filemanagement/pages/file_manager_page.h"
#include "filemanagement/sd_cards_cubit.h"
#include "home/views/home_page.h"
#include "jobs/jobs_cubit.h"
#include "l10n/s.h"
#include "pages/placeholder_page.h"
#include "settings/views/document_pages.h"
#include "settings/views/settings_home.h"
#include "side_navigation.h"

#include <QLabel>

namespace qorvin {

namespace {

// What the recorder card may offer the signed-in user: Register, for holders of the "ict" role.
DeviceConnectionWidget::Registration deviceRegistration() {
    ServiceRegistry &registry = ServiceRegistry::instance();
    if (!registry.isRegistered<AuthBloc>() || !registry.isRegistered<DeviceCubit>())
        return {};
    const Authenticated *user = registry.get<AuthBloc>().state().authenticated();
    // Without a user or without roles the default Registration goes back, and the device page is
    // still built.
    if (!user || !user->practitionerRoles)
        return {};
    QJsonArray roles;
    for (const PractitionerRole &role : *user->practitionerRoles)
        roles.append(role.toJson());
    // The callback below keeps this reference after the function returns, so the cubit must live
    // as long as the page can call it.
    DeviceCubit &device = registry.get<DeviceCubit>();
    // Stays default-constructed when the server repository is not registered; the role check and
    // the other callback are passed on regardless.
    RegisterRecorder registerEach;
    if (registry.isRegistered<DeviceGqlRepository>())
        registerEach =
            serverRegistrar(registry.get<AuthBloc>().state(), registry.get<DeviceGqlRepository>());
    // The role check runs once, while the page is built; a change of roles shows only on a newly
    // built page.
    return {mayRegisterDevices(roles),
            [&device]() -> QCoro::Task<> {
                // Starts the registration; its failures are logged and change nothing.
                device.registerDevice();
                // Makes the lambda the coroutine its return type asks for. The task is complete
                // once registerDevice() has returned, so awaiting it does not tell how the
                // registration ended.
                co_return;
            },
            registerEach};
}

// The page content of one route, before the frame around it.
QWidget *contentOf(const RouteMatch &match, Router &router, SettingsCubit &settings,
                   FirmwareCubit &firmware) {
    // There is no default label, which lets the compiler point out a RouteId without a case. A
    // case that breaks ends at the error page below the switch.
    switch (match.id) {
    // The public and the signed-in route share one page; only the frame differs, which routePages
    // adds for the signed-in one.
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
        if (ServiceRegistry::instance().isRegistered<DeviceCubit>())
            return new DeviceHome(ServiceRegistry::instance().get<DeviceCubit>(), firmware,
                                  deviceRegistration());
        return new PlaceholderPage([] { return S().device(); });
    // Pages that come with their own features.
    case RouteId::auth:
        // Without AuthBloc there is no organisation configuration: the page says so.
        return new AuthPage(ServiceRegistry::instance().isRegistered<AuthBloc>()
                                ? &ServiceRegistry::instance().get<AuthBloc>()
                                : nullptr,
                            router);
    case RouteId::extractorHistory:
        // Needs JobsCubit and SdCardsCubit to be registered: unlike the device and sign-in pages,
        // this one has no variant for a missing service.
        return new FileManagerPage({AppPaths::dataRoot(), AppPaths::stagingRoot()},
                                   ServiceRegistry::instance().get<JobsCubit>(),
                                   ServiceRegistry::instance().get<SdCardsCubit>(), settings,
                                   router);
    case RouteId::fileDownloader: {
        // A status that names no value cannot come from the history; show it as a bad location
        // rather than guess.
        const std::optional<FileDownloaderRoute> route = FileDownloaderRoute::fromMatch(match);
        const std::optional<ProcessingState> status =
            route ? processingStateFromName(route->status) : std::nullopt;
        // A status implies a route, because it is looked up only when the route was read, so both
        // can be dereferenced below.
        if (!status)
            break;
        return new FileDownloaderPage(ServiceRegistry::instance().get<JobsCubit>(), route->path,
                                      route->name, *status);
    }
    case RouteId::extractorProcess: {
        const ExtractorProcessRoute route = ExtractorProcessRoute::fromMatch(match);
        return new ExtractorProcessPage(ServiceRegistry::instance().get<JobsCubit>(), router,
                                        route.files, route.archive, route.dir);
    }
    }
    return new RouteErrorPage(match.location);
}

} // namespace

void makeTextsSelectable(QWidget *page) {
    // Reaches the labels at any depth that exist now; labels a page adds later keep their own
    // flags.
    for (QLabel *label : page->findChildren<QLabel *>()) {
        // A label without the property gives an invalid QVariant, which reads as false, so labels
        // take part unless they opt out. Labels showing a picture are passed over.
        if (label->property("plainText").toBool() || !label->pixmap().isNull())
            continue;
        // Adds to the existing flags, so a label with clickable links keeps them clickable.
        label->setTextInteractionFlags(label->textInteractionFlags() | Qt::TextSelectableByMouse);
    }
}

RouterPages routePages(SettingsCubit &settings, FirmwareCubit &firmware) {
    // The first builder holds both arguments by reference and runs at each later navigation, so
    // they must stay alive as long as the router can build pages.
    return RouterPages{
        [&settings, &firmware](const RouteMatch &match, Router &router) -> QWidget * {
            QWidget *content = contentOf(match, router, settings, firmware);
            // Has to come before the wrapping: the search covers all descendants and would
            // otherwise reach the navigation's labels too. For example, "/auth" gets selectable
            // texts and no navigation, while "/auth/extractorHistory" gets navigation and
            // untouched labels.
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
