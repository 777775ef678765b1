#include "jobs/util/lmr_extractor_binary.h"

#include "core/app_paths.h"

namespace qorvin {

QString getLmrExtractorBinaryPath() {
    return AppPaths::toolsDir() + QLatin1Char('/') + QLatin1String(kLmrExtractorToolName);
}

} // namespace qorvin
