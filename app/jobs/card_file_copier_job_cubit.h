#pragma once

#include "cards/sd_card_model.h"
#include "jobs/job_cubit.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace qorvin {

// Copies one card's recordings into a staging directory and identifies the recorder from the
// first one's header. Completes with the staging directory; fails with a text the user sees
// ("Not enough disk space.", "Something went wrong."), with a header's refusal, or with no
// text when there is no root context to tell.
class CardFileCopierJobCubit : public JobCubit {
    Q_OBJECT
public:
    explicit CardFileCopierJobCubit(SdCardInfo cardInfo, QObject *parent = nullptr);

    const SdCardInfo &cardInfo() const { return cardInfo_; }
    // The staging directory of the last copy, once rsync has ended; also after a failure, when
    // what rsync did move sits there.
    std::optional<QString> stagingDirectory() const { return stagingDirectory_; }

    // The whole job; never fails to its caller.
    QCoro::Task<> run();

private:
    SdCardInfo cardInfo_;
    std::optional<QString> stagingDirectory_;
    // Set once the final state is due, so a late progress report cannot follow it.
    bool ended_ = false;
};

} // namespace qorvin
