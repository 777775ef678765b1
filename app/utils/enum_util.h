#pragma once

#include <QString>

#include <optional>

namespace qorvin::EnumUtil {

// The first of `values` whose name (as `nameOf` gives it) equals `name` exactly, letter case
// included; nothing when none does.
template <typename Values, typename NameOf>
auto getFromName(const Values &values, const QString &name, NameOf nameOf)
    -> std::optional<std::decay_t<decltype(*std::begin(values))>> {
    for (const auto &value : values) {
        if (nameOf(value) == name)
            return value;
    }
    return std::nullopt;
}

} // namespace qorvin::EnumUtil
