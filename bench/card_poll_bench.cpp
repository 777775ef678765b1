// CPU cost of one card poll: a trigger's five passes (2 s apart), each listing the cards and
// querying every candidate, as SdCardsCubit runs them. Prints the CPU time of this process and
// of the tool runs it waited for, which is what the poll costs the machine.
//
// usage: card_poll_bench   (the card tool found on PATH decides what is listed)
#include "core/app_paths.h"
#include "filemanagement/sd_cards_cubit.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>

namespace {

double cpuMilliseconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    const auto ms = [](const timeval &t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    qorvin::AppPaths::configureApplicationIdentity();

    qorvin::SdCardsCubit cubit;
    int passes = 0;
    qsizetype cards = 0;
    QObject::connect(&cubit, &qorvin::StateHolderBase::changed, &cubit, [&] {
        if (cubit.state()) {
            ++passes;
            cards = cubit.state()->size();
        }
    });

    const double selfBefore = cpuMilliseconds(RUSAGE_SELF);
    const double childrenBefore = cpuMilliseconds(RUSAGE_CHILDREN);
    cubit.checkConnectedSdCards();
    // The fifth pass starts 10 s in; give its tool runs time to end.
    QTimer::singleShot(11000, &app, &QCoreApplication::quit);
    app.exec();
    const double self = cpuMilliseconds(RUSAGE_SELF) - selfBefore;
    const double children = cpuMilliseconds(RUSAGE_CHILDREN) - childrenBefore;

    std::printf("cards listed: %lld (list changes published: %d)\n", static_cast<long long>(cards),
                passes);
    std::printf("poll CPU: %.1f ms in total (process %.1f ms, tool runs %.1f ms)\n",
                self + children, self, children);
    return cards > 0 ? 0 : 1;
}
