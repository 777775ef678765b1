#pragma once

#include <QString>

#include <optional>

namespace qorvin {

// One optional text as a GraphQL value: the bare word null, or a string literal with the
// GraphQL string escapes, so no value can end the literal or add arguments.
QString gqlNullable(const std::optional<QString> &value);

} // namespace qorvin
