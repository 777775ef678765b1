#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace qorvin {

// What a JSON text from outside may hold before a document is built from it. A document costs
// memory per array, object and value (for nested arrays about 75 times the text), so a text of
// the size a reader accepts could otherwise cost gigabytes.
struct JsonShapeLimits {
    int maxDepth = 0;
    qint64 maxContainers = 0;
    qint64 maxValues = 0;
};

// Why `text` is not to be built into a document: not JSON ("not valid JSON (…)"), nested deeper
// than allowed, or more arrays, objects or values than allowed. Nothing when it is fine. Reads
// the text once, in constant memory beyond the nesting.
std::optional<QString> jsonShapeProblem(QByteArrayView text, const JsonShapeLimits &limits);

} // namespace qorvin
