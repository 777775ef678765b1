#pragma once

#include <QString>

namespace qorvin {

// A field for a terminal line: backslash, tab, line feed and carriage return become \\, \t, \n
// and \r; every other control character (C0, DEL, C1) becomes \xHH, and every mark that
// changes the direction of text (U+061C, U+200E-U+200F, U+202A-U+202E, U+2066-U+2069) \uHHHH. Texts
// from outside (card labels, server answers, file names) so never reach the terminal as escape
// sequences, and a field never spills into the next column or line.
QString escapeField(const QString &text);

// A message for a terminal: like escapeField, but its line breaks and tabs stay as they are,
// so a multi-line reason still reads as lines.
QString escapeMessage(const QString &text);

} // namespace qorvin
