#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>

namespace qorvin {

class MessageChannels;
class NavigatorKey;

inline const QString kUiRoutingChannel = QStringLiteral("ui_routing");
inline const QString kLoginItemChannel = QStringLiteral("login_item");
inline const QString kExtractorHistoryLocation = QStringLiteral("/auth/extractorHistory");

// Makes the application start at login unless the shell says it already does; never turns it
// off. Failures are reported through AppLogger and never reach start-up.
QCoro::Task<> registerAppToRunAtStartup(MessageChannels &channels);

class RootContext;

// Goes to a location on the mounted root screen, replacing its page stack.
using RootNavigation = std::function<void(RootContext &root, const QString &location)>;

// Listens to the shell's routing events for the life of the process: {route: "extractorHistory"}
// opens the file-management page when a root screen is mounted and `isSignedIn` says a user is
// signed in; any other event is reported as an error and changes nothing.
void registerNativeCommunicationChannels(MessageChannels &channels, NavigatorKey &navigatorKey,
                                         std::function<bool()> isSignedIn, RootNavigation navigate);

} // namespace qorvin
