#pragma once

#include <QString>

#include <vector>

namespace qorvin::cli {

// One finding of `qorvin doctor`: what was checked, how it went and, when it did not go well,
// how to fix it.
struct SetupCheck {
    enum class Status { ok, warn, fail };

    QString name;
    Status status = Status::ok;
    QString detail;
};

using SetupChecks = std::vector<SetupCheck>;

// "ok", "warn" or "fail".
QString statusWord(SetupCheck::Status status);

} // namespace qorvin::cli
