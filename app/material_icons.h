#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace qorvin {

// Icons drawn from the embedded Material Icons font, by the font's glyph name ("home").
namespace material_icons {

// The glyph as text, empty for an unknown name.
QString glyph(const QString &name);
QFont font(int pixelSize);
// The glyph drawn in `color` on a transparent square of `pixelSize`.
QPixmap pixmap(const QString &name, const QColor &color, int pixelSize = 24);
QIcon icon(const QString &name, const QColor &color, int pixelSize = 24);
// A picture (an asset image) with every visible pixel painted in `color`.
QPixmap tinted(const QPixmap &picture, const QColor &color);

} // namespace material_icons

} // namespace qorvin
