// Draws the application's pictures (logo, recorder, small icons) with QPainter, so the artwork
// is our own and can be redrawn at any size. Run through scripts/draw-artwork; the PNG files
// it writes are committed under assets/images and assets/icons.
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <QtMath>

#include <functional>

#include <cmath>

namespace {

const QColor kPrimary(0x30, 0x6F, 0x7C);
const QColor kDark(0x32, 0x74, 0x80);
const QColor kMid(0x62, 0x97, 0x96);
const QColor kLight(0x86, 0xB2, 0xA6);

QImage canvas(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A listening wave: a few rounded peaks, like a recorder's trace.
QPainterPath wave(QRectF box, int peaks) {
    QPainterPath path;
    const int steps = 200;
    for (int i = 0; i <= steps; ++i) {
        const qreal t = qreal(i) / steps;
        const qreal envelope = std::sin(t * M_PI);
        const qreal y = std::sin(t * peaks * 2 * M_PI) * envelope * envelope;
        const QPointF point(box.left() + t * box.width(), box.center().y() - y * box.height() / 2);
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    return path;
}

void save(const QImage &image, const QString &path) {
    if (!image.save(path))
        QTextStream(stderr) << "cannot write " << path << Qt::endl;
}

void drawEmblem(QPainter &p, QRectF box) {
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0, kDark);
    gradient.setColorAt(0.5, kMid);
    gradient.setColorAt(1, kLight);
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawEllipse(box);
    // A "Q" ring with a wave running through it.
    const qreal w = box.width();
    QPen ring(Qt::white, w * 0.075, Qt::SolidLine, Qt::RoundCap);
    p.setPen(ring);
    p.setBrush(Qt::NoBrush);
    const QRectF inner = box.adjusted(w * 0.2, w * 0.2, -w * 0.2, -w * 0.2);
    p.drawArc(inner, 60 * 16, 300 * 16);
    p.drawLine(QPointF(inner.center().x() + inner.width() * 0.18,
                       inner.center().y() + inner.height() * 0.18),
               QPointF(inner.right() + w * 0.04, inner.bottom() + w * 0.04));
    QPen trace(Qt::white, w * 0.035, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(trace);
    p.drawPath(wave(inner.adjusted(inner.width() * 0.12, inner.height() * 0.3,
                                   -inner.width() * 0.12, -inner.height() * 0.3),
                    3));
}

// The desktop icon: the logo's emblem, as a PNG and as the same shapes in SVG.
void appIcon(const QString &dir) {
    constexpr qreal kSize = 256;
    const QRectF box(8, 8, kSize - 16, kSize - 16);
    QImage image = canvas(int(kSize), int(kSize));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawEmblem(p, box);
    p.end();
    save(image, dir + QStringLiteral("/linux/icons/qorvin-researcher-256.png"));

    const qreal w = box.width();
    const QRectF inner = box.adjusted(w * 0.2, w * 0.2, -w * 0.2, -w * 0.2);
    const qreal r = inner.width() / 2;
    const QPointF c = inner.center();
    auto at = [&](qreal degrees) {
        const qreal a = qDegreesToRadians(degrees);
        return QPointF(c.x() + r * std::cos(a), c.y() - r * std::sin(a));
    };
    const QPainterPath trace = wave(inner.adjusted(inner.width() * 0.12, inner.height() * 0.3,
                                                   -inner.width() * 0.12, -inner.height() * 0.3),
                                    3);
    QString points;
    for (int i = 0; i < trace.elementCount(); i += 4)
        points += QStringLiteral("%1,%2 ")
                      .arg(trace.elementAt(i).x, 0, 'f', 1)
                      .arg(trace.elementAt(i).y, 0, 'f', 1);
    const auto n = [](qreal v) { return QString::number(v, 'f', 1); };
    const QString svg =
        QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                       "viewBox=\"0 0 256 256\">\n"
                       "  <defs>\n"
                       "    <linearGradient id=\"g\" x1=\"%1\" y1=\"%1\" x2=\"%2\" y2=\"%2\" "
                       "gradientUnits=\"userSpaceOnUse\">\n"
                       "      <stop offset=\"0\" stop-color=\"%3\"/>\n"
                       "      <stop offset=\"0.5\" stop-color=\"%4\"/>\n"
                       "      <stop offset=\"1\" stop-color=\"%5\"/>\n"
                       "    </linearGradient>\n"
                       "  </defs>\n"
                       "  <circle cx=\"128\" cy=\"128\" r=\"%6\" fill=\"url(#g)\"/>\n"
                       "  <g fill=\"none\" stroke=\"#fff\" stroke-linecap=\"round\" "
                       "stroke-linejoin=\"round\">\n"
                       "    <path stroke-width=\"%7\" d=\"M %8 A %9 %9 0 1 0 %10 M %11 L %12\"/>\n"
                       "    <polyline stroke-width=\"%13\" points=\"%14\"/>\n"
                       "  </g>\n"
                       "</svg>\n")
            .arg(n(box.left()), n(box.right()), kDark.name(), kMid.name(), kLight.name(), n(w / 2),
                 n(w * 0.075), n(at(60).x()) + u',' + n(at(60).y()), n(r),
                 n(at(360).x()) + u',' + n(at(360).y()),
                 n(c.x() + inner.width() * 0.18) + u',' + n(c.y() + inner.height() * 0.18),
                 n(inner.right() + w * 0.04) + u',' + n(inner.bottom() + w * 0.04), n(w * 0.035),
                 points.trimmed());
    QFile file(dir + QStringLiteral("/linux/icons/qorvin-researcher.svg"));
    if (!file.open(QIODevice::WriteOnly) || file.write(svg.toUtf8()) < 0)
        QTextStream(stderr) << "cannot write " << file.fileName() << Qt::endl;
}

void logo(const QString &dir) {
    QImage image = canvas(1000, 400);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawEmblem(p, QRectF(20, 20, 360, 360));
    QFont font(QStringLiteral("Roboto"));
    font.setPixelSize(190);
    font.setWeight(QFont::Medium);
    p.setFont(font);
    p.setPen(kPrimary);
    p.drawText(QRectF(420, 0, 580, 400), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Qorvin"));
    p.end();
    save(image, dir + QStringLiteral("/images/qorvinLogo.png"));
}

void recorder(const QString &dir) {
    QImage image = canvas(480, 480);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Soft shadow.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(QRectF(90, 410, 300, 36));
    // Strap.
    p.setBrush(QColor(0x4A, 0x55, 0x5A));
    p.drawRoundedRect(QRectF(205, 20, 70, 440), 20, 20);
    // Body.
    QLinearGradient body(QPointF(100, 90), QPointF(380, 400));
    body.setColorAt(0, QColor(0xF7, 0xF9, 0xFA));
    body.setColorAt(1, QColor(0xD5, 0xDE, 0xE0));
    p.setBrush(body);
    p.setPen(QPen(QColor(0xB8, 0xC4, 0xC7), 4));
    p.drawRoundedRect(QRectF(100, 90, 280, 300), 60, 60);
    // Face plate with a trace.
    QLinearGradient face(QPointF(140, 140), QPointF(340, 300));
    face.setColorAt(0, kDark);
    face.setColorAt(1, kLight);
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawRoundedRect(QRectF(140, 135, 200, 130), 24, 24);
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(wave(QRectF(160, 160, 160, 80), 3));
    // Status light and button.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x19, 0x8D, 0x39));
    p.drawEllipse(QRectF(170, 300, 22, 22));
    p.setBrush(QColor(0xB8, 0xC4, 0xC7));
    p.drawRoundedRect(QRectF(240, 302, 70, 18), 9, 9);
    // USB port.
    p.setBrush(QColor(0x6B, 0x77, 0x7B));
    p.drawRoundedRect(QRectF(215, 378, 50, 14), 4, 4);
    p.end();
    save(image, dir + QStringLiteral("/images/QorvinDevice2.png"));
}

// Small monochrome icons, drawn at four times their size and scaled down, in black on
// transparent so screens can tint them.
QImage smallIcon(int size, const std::function<void(QPainter &, qreal)> &draw) {
    const int big = size * 4;
    QImage image = canvas(big, big);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, big / 24.0);
    p.end();
    return image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void deviceGlyph(QPainter &p, qreal u) {
    p.setPen(QPen(Qt::black, 2 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(5 * u, 4 * u, 14 * u, 16 * u), 4 * u, 4 * u);
    p.drawLine(QPointF(10 * u, 1.5 * u), QPointF(14 * u, 1.5 * u));
    p.drawLine(QPointF(10 * u, 22.5 * u), QPointF(14 * u, 22.5 * u));
    p.setPen(QPen(Qt::black, 1.6 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(wave(QRectF(7.5 * u, 8 * u, 9 * u, 6 * u), 2));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(12 * u, 16.8 * u), 1.2 * u, 1.2 * u);
}

void fileGlyph(QPainter &p, qreal u) {
    QPainterPath page;
    page.moveTo(6 * u, 2.5 * u);
    page.lineTo(14 * u, 2.5 * u);
    page.lineTo(19 * u, 7.5 * u);
    page.lineTo(19 * u, 21.5 * u);
    page.lineTo(6 * u, 21.5 * u);
    page.closeSubpath();
    p.setPen(QPen(Qt::black, 2 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(page);
    p.drawPolyline(
        QPolygonF{QPointF(14 * u, 2.5 * u), QPointF(14 * u, 7.5 * u), QPointF(19 * u, 7.5 * u)});
    p.setPen(QPen(Qt::black, 1.6 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(wave(QRectF(8 * u, 11 * u, 9 * u, 6 * u), 2));
}

// The drop-down arrow of selectors, in a given colour.
QImage dropArrow(const QColor &color) {
    return smallIcon(24, [color](QPainter &p, qreal u) {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPolygon(
            QPolygonF{QPointF(7 * u, 10 * u), QPointF(17 * u, 10 * u), QPointF(12 * u, 15 * u)});
    });
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        QTextStream(stderr) << "usage: draw_artwork ASSETS_DIR ROBOTO_MEDIUM_TTF" << Qt::endl;
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[2]));
    QDir().mkpath(dir + QStringLiteral("/images"));
    QDir().mkpath(dir + QStringLiteral("/icons"));
    QDir().mkpath(dir + QStringLiteral("/linux/icons"));
    logo(dir);
    appIcon(dir);
    recorder(dir);
    save(smallIcon(24, deviceGlyph), dir + QStringLiteral("/icons/device24.png"));
    save(smallIcon(48, deviceGlyph), dir + QStringLiteral("/icons/device24@2x.png"));
    save(smallIcon(24, fileGlyph), dir + QStringLiteral("/icons/file24.png"));
    save(smallIcon(48, fileGlyph), dir + QStringLiteral("/icons/file24@2x.png"));
    // The tray icon: the device glyph, for a 27-point status item on a double-density screen.
    save(smallIcon(54, deviceGlyph), dir + QStringLiteral("/icons/BarIcon.png"));
    save(dropArrow(kPrimary), dir + QStringLiteral("/icons/arrow_drop_down.png"));
    save(dropArrow(QColor(0x29, 0x29, 0x29, 0x61)),
         dir + QStringLiteral("/icons/arrow_drop_down_disabled.png"));
    return 0;
}
