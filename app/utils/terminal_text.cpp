#include "utils/terminal_text.h"

namespace qorvin {

namespace {

bool isControl(char16_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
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
