#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QApplication;

namespace qorvin::theme {

// The colour roles every screen draws with.
inline const QColor primary{0x30, 0x6F, 0x7C};
inline const QColor onPrimary{Qt::white};
inline const QColor primaryContainer{0xF5, 0xF5, 0xF5};
inline const QColor secondary{0xEB, 0xF0, 0xF1};
inline const QColor onSecondary{0x32, 0x74, 0x80};
inline const QColor tertiary{0x19, 0x8D, 0x39};
inline const QColor error{0xFA, 0x73, 0x6B};
inline const QColor onError{Qt::white};
inline const QColor surface{0xEB, 0xF0, 0xF1};
inline const QColor onSurface{0x29, 0x29, 0x29};
inline const QColor outline{0xD0, 0xD0, 0xD0};
inline const QColor shadow{Qt::black};

// The focus indicator: a ring of kFocusRingWidth pixels drawn on the control's border. Widgets
// get it from the style sheet; a widget that paints itself draws the style sheet's PE_Widget.
inline constexpr int kFocusRingWidth = 2;
inline const QColor focusRing = primary;
inline const QColor focusRingOnPrimary = onSurface;
inline const QColor focusRingOnDark = onPrimary;
// Behind a focused control on the navigation's gradient, so the white ring stands out on its
// light end too.
inline const QColor focusFillOnDark{0x29, 0x29, 0x29, 0x59};

// The type scale screens refer to by name.
enum class TextStyle { titleLarge, titleMedium, titleSmall, bodyLarge, bodyMedium, bodySmall };

inline constexpr char kFontFamily[] = "Roboto";

// A Roboto font of the given style.
QFont font(TextStyle style);
// Roboto at a pixel size and weight.
QFont font(int pixelSize, QFont::Weight weight = QFont::Normal);

// Registers the embedded Roboto and Material Icons fonts; safe to call more than once.
void registerFonts();

QPalette palette();
// The one style sheet of the application.
QString styleSheet();
// "#306f7c" or "rgba(48,111,124,128)" for style sheets.
QString css(const QColor &color);

// Fonts, style, palette and style sheet for the whole application.
void apply(QApplication &app);

} // namespace qorvin::theme
