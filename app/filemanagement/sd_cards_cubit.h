#pragma once

#include "cards/sd_card_model.h"
#include "core/state_holder.h"
#include "jobs/util/sd_cards.h"

#include <QCoroTask>

#include <chrono>
#include <optional>

namespace qorvin {

// The inserted cards: absent while they are being looked up, then the list each poll pass finds
// (empty when there is none). Polls run for a few passes after each trigger; triggers close
// together run side by side and every pass replaces the list.
class SdCardsCubit : public StateHolder<std::optional<SdCardList>> {
    Q_OBJECT
public:
    explicit SdCardsCubit(SdCardPollOptions poll = {},
                          std::chrono::milliseconds connectDelay = std::chrono::seconds(1),
                          QObject *parent = nullptr);

    // Publishes absent, then starts a poll whose passes publish fresh lists.
    void checkConnectedSdCards();
    // A card was just plugged in: gives the system a moment to mount it, then checks.
    void onCardConnect();

private:
    QCoro::Task<> publishCards(QStringList identifiers);

    SdCardPollOptions poll_;
    std::chrono::milliseconds connectDelay_;
};

} // namespace qorvin
