#include "utils/terminal_text.h"

#include <gtest/gtest.h>

namespace qorvin {
namespace {

TEST(TerminalText, NoControlCharacterReachesTheTerminalRaw) {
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
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(escapeField(c.text), c.field);
        EXPECT_EQ(escapeMessage(c.text), c.message);
    }
}

} // namespace
} // namespace qorvin
