#include "core/native_channels.h"

#include "app_logger.h"
#include "core/message_channels.h"
#include "core/navigator_key.h"

#include <QVariantMap>

namespace qorvin {

QCoro::Task<> registerAppToRunAtStartup(MessageChannels &channels) {
    // Nothing is awaited before the first call, so the task holds no reference across a wait.
    try {
        const QVariant enabled =
            channels.invokeMethod(kLoginItemChannel, QStringLiteral("loginItemIsEnabled"));
        if (enabled.typeId() != QMetaType::Bool)
            throw ChannelError(QStringLiteral("NoAnswer"),
                               QStringLiteral("The shell gave no answer to loginItemIsEnabled"));
        if (!enabled.toBool())
            channels.invokeMethod(kLoginItemChannel, QStringLiteral("loginItemSetEnabled"),
                                  QVariantMap{{QStringLiteral("setEnabledValue"), true}});
    } catch (const ChannelError &error) {
        AppLogger::instance().e(QStringLiteral("Could not register the app to run at startup"),
                                QString::fromStdString(error.what()));
    }
    co_return;
}

void registerNativeCommunicationChannels(MessageChannels &channels, NavigatorKey &navigatorKey,
                                         std::function<bool()> isSignedIn,
                                         RootNavigation navigate) {
    NavigatorKey *key = &navigatorKey;
    channels.listen(kUiRoutingChannel, [key, isSignedIn = std::move(isSignedIn),
                                        navigate = std::move(navigate)](const QVariant &event) {
        const QVariant route = event.toMap().value(QStringLiteral("route"));
        if (route.typeId() == QMetaType::QString &&
            route.toString() == QStringLiteral("extractorHistory")) {
            RootContext *context = key->currentContext();
            if (context && navigate && isSignedIn && isSignedIn())
                navigate(*context, kExtractorHistoryLocation);
            return;
        }
        // Unknown events are reported and dropped; the subscription stays.
        AppLogger::instance().e(
            QStringLiteral("Unimplemented"),
            QStringLiteral("Unhandled routing event: %1").arg(route.toString()));
    });
}

} // namespace qorvin
