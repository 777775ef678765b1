#include "support/frame_services.h"

#include "core/service_registry.h"
#include "filemanagement/sd_cards_cubit.h"
#include "jobs/jobs_cubit.h"

namespace qorvin::test {

void registerFrameServices() {
    ServiceRegistry &registry = ServiceRegistry::instance();
    registry.reset();
    registry.registerEager(std::make_unique<JobsCubit>());
    registry.registerEager(std::make_unique<SdCardsCubit>());
}

} // namespace qorvin::test
