#pragma once

#include "core/state_holder.h"
#include "jobs/job_state.h"

namespace qorvin {

// Base of every job (card copy, extraction, analysis, download). Starts `initial` and writes
// the text form of every state it publishes to the debug log.
class JobCubit : public StateHolder<JobState> {
    Q_OBJECT
public:
    explicit JobCubit(QObject *parent = nullptr);

protected:
    void onPublished(const JobState &state) override;
};

} // namespace qorvin
