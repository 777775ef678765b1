#include "material_icons.h"

#include "material_icon_table.h"
#include "theme.h"

#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QRegularExpression>

namespace qorvin::material_icons {

namespace {

const QHash<QString, char32_t> &glyphs() {
    static const QHash<QString, char32_t> table = [] {
        QHash<QString, char32_t> map;
        for (const auto &entry : material_icon_table::kGlyphs)
            map.insert(QString::fromLatin1(entry.name), entry.codepoint);
        return map;
    }();
    return table;
}

} // namespace

QString glyph(const QString &name) {
    auto found = glyphs().constFind(name);
    // The font ships the filled style only: a style variant (battery_alert_sharp) is drawn with
    // its filled glyph.
    static const QRegularExpression variant(QStringLiteral("_(sharp|outlined|rounded)$"));
    if (found == glyphs().constEnd())
        found = glyphs().constFind(QString(name).remove(variant));
    if (found == glyphs().constEnd())
        return {};
    const char32_t codepoint = *found;
    return QString::fromUcs4(&codepoint, 1);
}

QFont font(int pixelSize) {
    theme::registerFonts();
    QFont result(QStringLiteral("Material Icons"));
    result.setPixelSize(pixelSize);
    result.setStyleStrategy(QFont::NoFontMerging);
    return result;
}

QPixmap pixmap(const QString &name, const QColor &color, int pixelSize) {
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap result(QSize(pixelSize, pixelSize) * ratio);
    result.setDevicePixelRatio(ratio);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font(pixelSize));
    painter.setPen(color);
    painter.drawText(QRect(0, 0, pixelSize, pixelSize), Qt::AlignCenter, glyph(name));
    return result;
}

QIcon icon(const QString &name, const QColor &color, int pixelSize) {
    QIcon result;
    const QPixmap normal = pixmap(name, color, pixelSize);
    result.addPixmap(normal, QIcon::Normal);
    QColor faded = color;
    faded.setAlphaF(0.38f);
    result.addPixmap(pixmap(name, faded, pixelSize), QIcon::Disabled);
    return result;
}

QPixmap tinted(const QPixmap &picture, const QColor &color) {
    QPixmap result = picture;
    QPainter painter(&result);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(result.rect(), color);
    return result;
}

} // namespace qorvin::material_icons
