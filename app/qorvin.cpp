/*
 * Builds the application's root widget and switches its interface language at run time. The
 * constructor starts the language change before the router builds its first page, and later
 * settings changes go through the same applyLocale coroutine. That loads the texts first and only
 * then swaps the toolkit's translators, records the locale and tells the rest of the application.
 * The router, the firmware cubit and the sign-in browser are created by their accessors on first
 * use and reused afterwards.
 */
#include "qorvin.h"

#include "app_logger.h"
#include "auth/auth_bloc.h"
#include "auth/views/web_sign_in_browser.h"
#include "components/language_change.h"
#include "components/snack_bar.h"
#include "core/service_registry.h"
#include "device/device_bloc_listener.h"
#include "device/device_cubit.h"
#include "device/firmware/firmware_cubit.h"
#include "fhir/repositories/device_gql_repository.h"
#include "l10n/app_localizations_delegate.h"
#include "l10n/message_lookup.h"
#include "route_pages.h"
#include "router.h"
#include "theme.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QVBoxLayout>

#include <exception>

namespace qorvin {

Qorvin::Qorvin(PreferenceStore &store, const QString &initialLocation, QWidget *parent)
    : QWidget(parent)
    , settings_(std::make_unique<SettingsCubit>(store))
    , initialLocation_(initialLocation) {
    setObjectName(QStringLiteral("Qorvin"));
    setWindowTitle(QStringLiteral("Qorvin"));
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        theme::apply(*app);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The stored language is in force before the first page is built, so even the first frame
    // is in the user's language; the settings store confirms it once it has loaded.
    applyLocale(store.getString(settings_keys::selectedLanguageCode)
                    .value_or(settings_->state().languageCode));
    listenToTheRecorder();
    // The first call to router() builds the start page, so whatever that page relies on has to be
    // set up above this line.
    layout->addWidget(&router());
    messenger_ = new SnackBarMessenger(this);
    // Runs on every settings change, not just a new language; applyLocale returns early when the
    // resolved locale is already applied.
    connect(settings_.get(), &StateHolderBase::changed, this,
            [this] { applyLocale(settings_->state().languageCode); });
}

Qorvin::~Qorvin() = default;

void Qorvin::listenToTheRecorder() {
    ServiceRegistry &registry = ServiceRegistry::instance();
    // Screens built without the full service set (tests of single pages) go without it.
    if (!registry.isRegistered<DeviceCubit>() || !registry.isRegistered<AuthBloc>() ||
        !registry.isRegistered<DeviceGqlRepository>())
        return;
    new DeviceBlocListener(registry.get<DeviceCubit>(), registry.get<AuthBloc>(),
                           registry.get<DeviceGqlRepository>(), this);
}

// The first call also creates the firmware cubit, and the Router constructor goes straight to
// initialLocation_, so pages are built before this returns.
Router &Qorvin::router() {
    if (!router_)
        router_ = new Router(routePages(*settings_, firmware()), initialLocation_, this);
    return *router_;
}

FirmwareCubit &Qorvin::firmware() {
    if (!firmware_)
        firmware_ = std::make_unique<FirmwareCubit>();
    return *firmware_;
}

void Qorvin::showMessage(const QString &text, bool isError) {
    messenger_->showMessage(text, isError);
}

void Qorvin::showMessageFor(const QString &text, bool isError, std::chrono::milliseconds shownFor) {
    messenger_->showMessage(text, isError, shownFor);
}

void Qorvin::go(const QString &location) {
    router().go(location);
}

AuthorizationBrowser *Qorvin::authorizationBrowser() {
    if (!signInBrowser_)
        signInBrowser_ = new WebSignInBrowser(this);
    return signInBrowser_;
}

AppLocale Qorvin::resolveLocale(const QString &languageCode) {
    const AppLocale wanted = AppLocale::fromLanguageCode(languageCode);
    const QList<AppLocale> supported = AppLocalizationsDelegate::supportedLocales();
    if (AppLocalizationsDelegate::isSupported(wanted))
        return wanted;
    // Only the wanted code is lower-cased, so the supported locales must carry lower-case codes.
    // The first match wins, which makes the list's order decide between regional variants of one
    // language.
    for (const AppLocale &locale : supported) {
        if (locale.languageCode == wanted.languageCode.toLower())
            return locale;
    }
    // The head of the list is the fallback language, so the list must not be empty and its first
    // entry must not be moved carelessly.
    return supported.first();
}

QCoro::Task<> Qorvin::applyLocale(QString languageCode) {
    const AppLocale wanted = resolveLocale(languageCode);
    if (wanted == applied_)
        co_return;
    // Tells overlapping loads apart. If two new languages are chosen quickly and take generations
    // 5 and 6, the first load finds 6 in generation_ when it resumes and stops, whichever load
    // finishes first.
    const int generation = ++generation_;
    QPointer<Qorvin> self(this);
    try {
        co_await AppLocalizationsDelegate::load(wanted);
    } catch (const std::exception &error) {
        // Uses only locals, because the widget may be gone by now. applied_ keeps its old value,
        // so choosing the same language again retries the load.
        AppLogger::instance().e(QStringLiteral("Cannot load the language ") + wanted.name(),
                                QString::fromUtf8(error.what()));
        co_return;
    }
    // `self` has to be tested first: generation_ is a member and must not be read once the widget
    // has been deleted during the load.
    if (!self || generation != generation_)
        co_return;
    // Set before the announcement, as are the toolkit's translators, so that listeners who ask for
    // locale() or toolkit texts get the new language.
    applied_ = wanted;
    installToolkitTranslations(wanted);
    announceLanguageChange();
    Q_EMIT localeApplied(wanted.name());
}

void Qorvin::installToolkitTranslations(const AppLocale &locale) {
    // Numbers, sizes and dates that the toolkit's own controls write (the file chooser's).
    QLocale::setDefault(locale.toQLocale());
    // The texts of the toolkit's own controls (file chooser, standard buttons).
    if (toolkitTranslator_)
        QCoreApplication::removeTranslator(toolkitTranslator_.get());
    // The application does not own installed translators, so the member must keep this one alive.
    // When the load fails nothing is installed, and the previous language's texts are gone all the
    // same.
    toolkitTranslator_ = std::make_unique<QTranslator>();
    if (toolkitTranslator_->load(locale.toQLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(toolkitTranslator_.get());
    if (toolkitSupplement_)
        QCoreApplication::removeTranslator(toolkitSupplement_.get());
    // Installed after the toolkit's own catalogue because Qt searches the latest translator first:
    // where both have a text, the supplement wins.
    toolkitSupplement_ = std::make_unique<QTranslator>();
    if (toolkitSupplement_->load(locale.toQLocale(), QStringLiteral("toolkit"), QStringLiteral("_"),
                                 catalogueDirectory()))
        QCoreApplication::installTranslator(toolkitSupplement_.get());
}

} // namespace qorvin
