/*
 * Copies a JSON object recursively while leaving out two keys. The input is not changed; nested
 * objects and lists made up of objects go through the same function.
 */
#include "fhir/repositories/to_fhir_graphql_mutation_json.h"

#include <QJsonArray>

#include <algorithm>

namespace qorvin {

QJsonObject toFhirGraphqlMutationJson(const QJsonObject &json) {
    QJsonObject out;
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (it.key() == QLatin1String("id") || it.key() == QLatin1String("resourceType"))
            continue;
        const QJsonValue value = it.value();
        if (value.isObject()) {
            out.insert(it.key(), toFhirGraphqlMutationJson(value.toObject()));
        } else if (value.isArray()) {
            const QJsonArray array = value.toArray();
            const bool ofObjects =
                !array.isEmpty() && std::all_of(array.begin(), array.end(),
                                                [](const QJsonValue &v) { return v.isObject(); });
            // An empty, plain or mixed list is copied as it stands, so objects inside a mixed list
            // keep their id. Rewriting a mixed list would lose data, since toObject() turns a
            // non-object such as 5 into an empty object.
            if (!ofObjects) {
                out.insert(it.key(), array);
                continue;
            }
            QJsonArray rewritten;
            for (const QJsonValue &element : array)
                rewritten.append(toFhirGraphqlMutationJson(element.toObject()));
            out.insert(it.key(), rewritten);
        } else {
            out.insert(it.key(), value);
        }
    }
    return out;
}

} // namespace qorvin
