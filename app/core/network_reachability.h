#pragma once

#include <QCoroTask>

namespace qorvin {

// Whether the internet can be reached, as the platform's network information reports it. Where
// the platform reports nothing (no backend, unknown state) the answer is yes: a sign-in attempt
// then tells the user more than a guess would.
QCoro::Task<bool> isInternetReachable();

} // namespace qorvin
