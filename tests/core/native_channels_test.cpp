// The application's side of the shell channels: turning on start at login, and the routing
// events that open the file-management page.
#include "core/message_channels.h"
#include "core/native_channels.h"
#include "core/navigator_key.h"

#include <QObject>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace qorvin {
namespace {

// Records every login_item call and answers loginItemIsEnabled with `isEnabledAnswer`.
struct LoginItemShell {
    QVariant isEnabledAnswer;
    bool implemented = true;
    QStringList methods;
    QVariantList setArguments;

    void install(MessageChannels &channels) {
        channels.setMethodCallHandler(kLoginItemChannel,
                                      [this](const QString &method, const QVariant &arguments) {
                                          methods << method;
                                          if (!implemented)
                                              return MethodReply::notImplemented();
                                          if (method == QStringLiteral("loginItemIsEnabled"))
                                              return MethodReply::success(isEnabledAnswer);
                                          setArguments << arguments;
                                          return MethodReply::success();
                                      });
    }
};

TEST(RegisterAppToRunAtStartup, TurnsTheLoginItemOnOnlyWhenTheShellSaysItIsOff) {
    struct Case {
        const char *name;
        QVariant isEnabledAnswer;
        bool implemented;
        bool expectSet;
    };
    const std::vector<Case> cases{
        {"already on", QVariant(true), true, false},
        {"off", QVariant(false), true, true},
        {"no answer", QVariant(), true, false},
        {"a text is not a boolean", QVariant(QStringLiteral("false")), true, false},
        {"shell without the method", QVariant(false), false, false},
    };
    for (const Case &c : cases) {
        MessageChannels channels;
        LoginItemShell shell{c.isEnabledAnswer, c.implemented, {}, {}};
        shell.install(channels);
        registerAppToRunAtStartup(channels);
        ASSERT_FALSE(shell.methods.isEmpty()) << c.name;
        EXPECT_EQ(shell.methods.first(), QStringLiteral("loginItemIsEnabled")) << c.name;
        if (c.expectSet) {
            ASSERT_EQ(shell.setArguments.size(), 1) << c.name;
            EXPECT_EQ(shell.methods.last(), QStringLiteral("loginItemSetEnabled")) << c.name;
            EXPECT_EQ(shell.setArguments.first(),
                      QVariant(QVariantMap{{QStringLiteral("setEnabledValue"), true}}))
                << c.name;
        } else {
            EXPECT_EQ(shell.methods.size(), 1) << c.name;
        }
    }
}

TEST(RegisterAppToRunAtStartup, WithoutAShellNothingHappensAndNothingThrows) {
    MessageChannels channels;
    EXPECT_NO_THROW(registerAppToRunAtStartup(channels));
}

// A root context that remembers where it was sent.
class RecordingContext : public QObject, public RootContext {
public:
    SettingsCubit &settings() override { std::abort(); }
    void showMessage(const QString &, bool) override {}
    QStringList locations;
};

// Serves ui_routing like the shell does: keeps the one sink it was given.
class RoutingShell : public StreamHandler {
public:
    void onListen(const QVariant &, EventSink given) override { sink = std::move(given); }
    void onCancel(const QVariant &) override { sink = nullptr; }
    void send(const QVariant &event) {
        if (sink)
            sink(event);
    }
    EventSink sink;
};

// Records the location on the context it was given.
void goTo(RootContext &root, const QString &location) {
    static_cast<RecordingContext &>(root).locations << location;
}

QVariant route(const QString &name) {
    return QVariantMap{{QStringLiteral("route"), name}};
}

TEST(RegisterNativeCommunicationChannels, ExtractorHistoryGoesToFileManagementOnlyWhenSignedIn) {
    struct Case {
        const char *name;
        bool mounted;
        bool signedIn;
        QVariant event;
        QStringList expected;
    };
    const QStringList fileManagement{QStringLiteral("/auth/extractorHistory")};
    const std::vector<Case> cases{
        {"signed in", true, true, route(QStringLiteral("extractorHistory")), fileManagement},
        {"signed out", true, false, route(QStringLiteral("extractorHistory")), {}},
        {"nothing mounted", false, true, route(QStringLiteral("extractorHistory")), {}},
        {"other route", true, true, route(QStringLiteral("settings")), {}},
        {"not a map", true, true, QVariant(QStringLiteral("extractorHistory")), {}},
        {"route of another type", true, true, QVariantMap{{QStringLiteral("route"), 1}}, {}},
    };
    for (const Case &c : cases) {
        MessageChannels channels;
        RoutingShell shell;
        channels.setStreamHandler(kUiRoutingChannel, &shell);
        NavigatorKey key;
        RecordingContext context;
        if (c.mounted)
            key.attach(&context, &context);
        const bool signedIn = c.signedIn;
        registerNativeCommunicationChannels(
            channels, key, [signedIn] { return signedIn; }, goTo);
        shell.send(c.event);
        EXPECT_EQ(context.locations, c.expected) << c.name;
    }
}

TEST(RegisterNativeCommunicationChannels, AnUnknownEventLeavesTheSubscriptionListening) {
    MessageChannels channels;
    RoutingShell shell;
    channels.setStreamHandler(kUiRoutingChannel, &shell);
    NavigatorKey key;
    RecordingContext context;
    key.attach(&context, &context);
    registerNativeCommunicationChannels(
        channels, key, [] { return true; }, goTo);
    shell.send(route(QStringLiteral("nowhere")));
    shell.send(route(QStringLiteral("extractorHistory")));
    EXPECT_EQ(context.locations, QStringList{QStringLiteral("/auth/extractorHistory")});
}

TEST(MessageChannels, EventsThroughASinkGiveAfterCancelOrRelistenGoNowhere) {
    MessageChannels channels;
    RoutingShell shell;
    channels.setStreamHandler(kUiRoutingChannel, &shell);
    int first = 0;
    int second = 0;
    channels.listen(kUiRoutingChannel, [&first](const QVariant &) { ++first; });
    const StreamHandler::EventSink oldSink = shell.sink;
    channels.listen(kUiRoutingChannel, [&second](const QVariant &) { ++second; });
    oldSink(route(QStringLiteral("extractorHistory")));
    shell.send(route(QStringLiteral("extractorHistory")));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    const StreamHandler::EventSink cancelled = shell.sink;
    channels.cancel(kUiRoutingChannel);
    cancelled(route(QStringLiteral("extractorHistory")));
    EXPECT_EQ(second, 1);
}

TEST(MessageChannels, AFailedCallCarriesItsCode) {
    MessageChannels channels;
    channels.setMethodCallHandler(QStringLiteral("c"), [](const QString &, const QVariant &) {
        return MethodReply::error(QStringLiteral("Busy"), QStringLiteral("try later"));
    });
    try {
        channels.invokeMethod(QStringLiteral("c"), QStringLiteral("m"));
        FAIL() << "no error";
    } catch (const ChannelError &error) {
        EXPECT_EQ(error.code(), QStringLiteral("Busy"));
    }
    EXPECT_THROW(channels.invokeMethod(QStringLiteral("absent"), QStringLiteral("m")),
                 ChannelError);
}

} // namespace
} // namespace qorvin
