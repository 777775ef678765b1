#pragma once

#include <QString>
#include <QStringList>

namespace qorvin {

// Looks a message up in the current locale's catalogue by key, falling back to the English
// text the caller gives. `args` fill the %1, %2, ... places of a parameterised message.
QString message(const char *key, const QString &englishDefault, const QStringList &args = {});

} // namespace qorvin
