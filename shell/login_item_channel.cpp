#include "login_item_channel.h"

#include "core/message_channels.h"
#include "core/native_channels.h"
#include "login_item.h"

#include <QVariantMap>

namespace qorvin::shell {

void installLoginItemChannel(MessageChannels &channels, const LoginItem &item) {
    const LoginItem *loginItem = &item;
    channels.setMethodCallHandler(
        kLoginItemChannel, [loginItem](const QString &method, const QVariant &arguments) {
            if (method == QStringLiteral("loginItemIsEnabled"))
                return MethodReply::success(loginItem->isEnabled());
            if (method != QStringLiteral("loginItemSetEnabled"))
                return MethodReply::notImplemented();
            // The reply is null whether or not the change worked; failures are logged.
            if (arguments.typeId() != QMetaType::QVariantMap)
                return MethodReply::success();
            const QVariant value = arguments.toMap().value(QStringLiteral("setEnabledValue"));
            // Only a real boolean changes anything: a missing or odd value must never
            // unregister the app by accident.
            if (value.typeId() == QMetaType::Bool)
                loginItem->setEnabled(value.toBool());
            return MethodReply::success();
        });
}

} // namespace qorvin::shell
