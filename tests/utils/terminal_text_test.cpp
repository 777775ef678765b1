#include "utils/terminal_text.h"

#include <gtest/gtest.h>

namespace qorvin {
namespace {

TEST(TerminalText, NoControlCharacterOrDirectionMarkReachesTheTerminalRaw) {
    const struct {
        const char *name;
        QString text;
        QString field;
        QString message;
    } cases[] = {
        {"plain", QStringLiteral("NO NAME"), QStringLiteral("NO NAME"), QStringLiteral("NO NAME")},
        {"layout", QStringLiteral("a\tb\nc\\d\re"), QStringLiteral("a\\tb\\nc\\\\d\\re"),
         QStringLiteral("a\tb\nc\\d\\re")},
        {"colour sequence", QStringLiteral("\x1b[31mred\x1b[0m"),
         QStringLiteral("\\x1b[31mred\\x1b[0m"), QStringLiteral("\\x1b[31mred\\x1b[0m")},
        {"bell, NUL and DEL", QString::fromUtf8("\x07\0\x7f", 3), QStringLiteral("\\x07\\x00\\x7f"),
         QStringLiteral("\\x07\\x00\\x7f")},
        {"C1 control", QString(QChar(0x9b)) + QStringLiteral("2J"), QStringLiteral("\\x9b2J"),
         QStringLiteral("\\x9b2J")},
        {"non-ASCII stays", QStringLiteral("Ärztekammer µ"), QStringLiteral("Ärztekammer µ"),
         QStringLiteral("Ärztekammer µ")},
        {"right-to-left override", QStringLiteral("a\u202Egpj.lmr"),
         QStringLiteral("a\\u202egpj.lmr"), QStringLiteral("a\\u202egpj.lmr")},
        // Each end of every range of direction marks, and the letters beside them untouched.
        {"every direction mark",
         QStringLiteral("\u061C\u200E\u200F\u202A\u202E\u2066\u2069\u200D\u2070\u0627"),
         QStringLiteral("\\u061c\\u200e\\u200f\\u202a\\u202e\\u2066\\u2069\u200D\u2070\u0627"),
         QStringLiteral("\\u061c\\u200e\\u200f\\u202a\\u202e\\u2066\\u2069\u200D\u2070\u0627")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(escapeField(c.text), c.field);
        EXPECT_EQ(escapeMessage(c.text), c.message);
    }
}

} // namespace
} // namespace qorvin
