#include "cli_context.h"

#include "core/log_hub.h"
#include "core/preference_store.h"
#include "core/service_registry.h"
#include "core/system_clock.h"
#include "event_output.h"
#include "jobs/jobs_cubit.h"
#include "utils/terminal_text.h"

namespace qorvin::cli {

QTextStream &out() {
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err() {
    static QTextStream stream(stderr);
    return stream;
}

HeadlessContext::HeadlessContext(PreferenceStore &store)
    : settings_(store) {
    // A changed location is told like any message: escaped, and off the JSON stream.
    settings_.setConsole([this](const QString &line) { showMessage(line, false); });
}

void HeadlessContext::showMessage(const QString &text, bool isError) {
    // With --json standard output carries JSON only; a message is for the person watching.
    const bool toErr = isError || events().mode() == EventRenderer::Mode::json;
    (toErr ? err() : out()) << escapeMessage(text) << Qt::endl;
}

QCoro::Task<HeadlessContext *> setupHeadless() {
    ServiceRegistry &registry = ServiceRegistry::instance();
    registry.registerLazy<NavigatorKey>([] { return std::make_unique<NavigatorKey>(); });
    registry.registerLazyAsync<PreferenceStore>(
        []() -> QCoro::Task<std::unique_ptr<PreferenceStore>> {
            co_return std::make_unique<PreferenceStore>();
        });
    PreferenceStore *store = co_await registry.getAsync<PreferenceStore>();
    registry.registerLazy<SystemClock>([] { return std::make_unique<SystemClock>(); });
    registry.registerEager(std::make_unique<JobsCubit>());
    registry.registerEager(std::make_unique<LogHub>());

    auto &context = registry.registerEager(std::make_unique<HeadlessContext>(*store));
    registry.get<NavigatorKey>().attach(&context, &context);
    co_await context.settings().waitUntilLoaded();
    co_return &context;
}

} // namespace qorvin::cli
