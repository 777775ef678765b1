#include "filemanagement/sd_cards_cubit.h"

#include <QPointer>
#include <QTimer>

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

void SdCardsCubit::onCardConnect() {
    // A timer owned by the holder: nothing is left waiting if the holder goes first.
    QTimer::singleShot(connectDelay_, this, &SdCardsCubit::checkConnectedSdCards);
}

QCoro::Task<> SdCardsCubit::publishCards(QStringList identifiers) {
    QPointer<SdCardsCubit> self(this);
    QCoro::Task<SdCardList> querying = getSdCardInfos(std::move(identifiers), poll_.platform);
    SdCardList cards = co_await querying;
    if (self)
        self->emit(std::move(cards));
}

} // namespace qorvin
