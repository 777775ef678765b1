#pragma once

#include <QString>

namespace qorvin::gql_operations {

// The texts of the four operations the app sends. `arguments` is a rendered search argument
// list; when it holds no argument the connection is called without parentheses, because "()"
// is not valid GraphQL.
QString deviceSearch(const QString &arguments);
QString practitionerRoleSearch(const QString &arguments);
QString deviceCreate();
QString me();

} // namespace qorvin::gql_operations
