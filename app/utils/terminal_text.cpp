#include "utils/terminal_text.h"

namespace qorvin {

namespace {

bool isControl(char16_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

// The Unicode marks that reorder text: a name holding U+202E displays its end backwards
// ("a<U+202E>gpj.lmr" reads as a .jpg), so they never reach the terminal as such.
bool isDirectionControl(char16_t c) {
    return c == 0x061c || c == 0x200e || c == 0x200f || (c >= 0x202a && c <= 0x202e) ||
           (c >= 0x2066 && c <= 0x2069);
}

QString escape(const QString &text, bool keepLayout) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code == u'\\') {
            escaped += keepLayout ? QStringLiteral("\\") : QStringLiteral("\\\\");
        } else if (code == u'\t' || code == u'\n') {
            if (keepLayout)
                escaped += c;
            else
                escaped += code == u'\t' ? QStringLiteral("\\t") : QStringLiteral("\\n");
        } else if (code == u'\r') {
            escaped += QStringLiteral("\\r");
        } else if (isControl(code)) {
            escaped += QStringLiteral("\\x%1").arg(uint(code), 2, 16, QLatin1Char('0'));
        } else if (isDirectionControl(code)) {
            escaped += QStringLiteral("\\u%1").arg(uint(code), 4, 16, QLatin1Char('0'));
        } else {
            escaped += c;
        }
    }
    return escaped;
}

} // namespace

QString escapeField(const QString &text) {
    return escape(text, false);
}

QString escapeMessage(const QString &text) {
    return escape(text, true);
}

} // namespace qorvin
