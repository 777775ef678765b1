#include "filemanagement/sd_cards_cubit.h"

#include <QCoroTimer>
#include <QPointer>

namespace qorvin {

SdCardsCubit::SdCardsCubit(SdCardPollOptions poll, std::chrono::milliseconds connectDelay,
                           QObject *parent)
    : StateHolder<std::optional<SdCardList>>(std::nullopt, parent)
    , poll_(std::move(poll))
    , connectDelay_(connectDelay) {}

void SdCardsCubit::checkConnectedSdCards() {
    emit(std::nullopt);
    listenToMountedSdCards(
        [this](QStringList identifiers) { publishCards(std::move(identifiers)); }, poll_, this);
}

QCoro::Task<> SdCardsCubit::onCardConnect() {
    QPointer<SdCardsCubit> self(this);
    co_await QCoro::sleepFor(connectDelay_);
    if (self)
        self->checkConnectedSdCards();
}

QCoro::Task<> SdCardsCubit::publishCards(QStringList identifiers) {
    QPointer<SdCardsCubit> self(this);
    QCoro::Task<SdCardList> querying = getSdCardInfos(std::move(identifiers), poll_.platform);
    SdCardList cards = co_await querying;
    if (self)
        self->emit(std::move(cards));
}

} // namespace qorvin
