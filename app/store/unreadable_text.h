#pragma once

#include "provenance/export_manifest.h"
#include "store/export_overview.h"

#include <QString>

namespace qorvin {

// Why a recording's header does not read, in the interface language; empty for none.
QString headerProblemText(HeaderProblem problem);

// Why an export's manifest cannot be trusted, in the interface language.
QString manifestProblemText(ManifestProblem problem);

} // namespace qorvin
