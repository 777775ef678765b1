/*
 * Writes an optional text as GraphQL source, escaping it character by character. A present but
 * empty text becomes a pair of quotes, not null.
 */
#include "fhir/repositories/search_parameters/gql_nullable.h"

namespace qorvin {

QString gqlNullable(const std::optional<QString> &value) {
    if (!value)
        return QStringLiteral("null");
    QString out;
    // Room for the text and its two quotes; escapes may still make it grow.
    out.reserve(value->size() + 2);
    out += u'"';
    for (const QChar c : *value) {
        switch (c.unicode()) {
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'"':
            out += QStringLiteral("\\\"");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        case u'\b':
            out += QStringLiteral("\\b");
            break;
        case u'\f':
            out += QStringLiteral("\\f");
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                out += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QChar(u'0'));
            else
                out += c;
        }
    }
    out += u'"';
    return out;
}

} // namespace qorvin
