/*
 * Draws the window's header pictures and button glyphs with QPainter onto transparent pixmaps, so
 * the window needs no image files. Shared helpers draw a shaded cylinder and a right-pointing
 * arrow. Header combines two cylinders and an arrow; Logo combines a badge and two lines of text.
 * Each glyph becomes an icon whose disabled state is the DisabledLook of its normal pixmap,
 * computed pixel by pixel.
 */
#include "gui/WindowPictures.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace WindowPictures {

namespace {

const QColor kTurquoise(0x1f, 0xa8, 0xa4);
const QColor kTurquoiseDark(0x12, 0x6e, 0x6b);
const QColor kTurquoiseLight(0x7f, 0xd6, 0xd1);
const QColor kGray(0x6b, 0x74, 0x79);
const QColor kGrayLight(0xb7, 0xbe, 0xc2);

// A new QPixmap's contents are undefined. Filling it transparent first keeps every pixel that is
// not painted see-through on any background.
QPixmap Blank(int width, int height)
{
    QPixmap p(width, height);
    p.fill(Qt::transparent);
    return p;
}

// A database drum: an upright cylinder with its top ellipse.
void DrawCylinder(QPainter& g, const QRectF& r, const QColor& body, const QColor& edge)
{
    // The top and bottom ellipses are 22% of the height: for the header's right drum (height 56)
    // that is about 12.3 px. The side runs from the middle of the top ellipse down to the middle
    // of the bottom one.
    const qreal lid = r.height() * 0.22;
    QPainterPath side;
    side.moveTo(r.left(), r.top() + lid / 2);
    side.lineTo(r.left(), r.bottom() - lid / 2);
    // QPainterPath::arcTo takes whole degrees. Starting at 180 (the left) and sweeping 180
    // counterclockwise passes the bottom, so the path follows the lower half of the base ellipse.
    side.arcTo(QRectF(r.left(), r.bottom() - lid, r.width(), lid), 180, 180);
    side.lineTo(r.right(), r.top() + lid / 2);
    side.closeSubpath();
    // A horizontal gradient, lightest a little left of centre, gives the body its round look.
    QLinearGradient shade(r.topLeft(), r.topRight());
    shade.setColorAt(0, body.darker(115));
    shade.setColorAt(0.45, body.lighter(125));
    shade.setColorAt(1, body.darker(130));
    g.setPen(QPen(edge, 1));
    g.setBrush(shade);
    g.drawPath(side);
    // the bands between stacked disks
    for (int band = 1; band <= 2; ++band) {
        // There are two bands, at one and two thirds of the straight side. With height 50 and lid
        // 11 they fall at top + 5.5 + 13 and top + 5.5 + 26.
        const qreal y = r.top() + lid / 2 + (r.height() - lid) * band / 3.0;
        g.setBrush(Qt::NoBrush);
        // QPainter::drawArc takes sixteenths of a degree, hence the factor 16, unlike arcTo above.
        // Only the lower half of each band is drawn, so it reads as the front edge.
        g.drawArc(QRectF(r.left(), y - lid / 2, r.width(), lid), 180 * 16, 180 * 16);
    }
    // The lid is drawn last so that it covers the top edge of the side path.
    g.setBrush(body.lighter(140));
    g.drawEllipse(QRectF(r.left(), r.top(), r.width(), lid));
}

// A thick arrow pointing right, from x0 to x1 around the line y.
void DrawArrow(QPainter& g, qreal x0, qreal x1, qreal y, qreal thickness, const QColor& color)
{
    // The head is 1.6 times the shaft's thickness long and reaches 0.8 of that above and below the
    // line. With thickness 8 (Header), the head is 12.8 long and spans y ± 10.24, against the
    // shaft's ± 4. The span x1 - x0 has to exceed the head for the shaft to have length.
    const qreal head = thickness * 1.6;
    QPainterPath a;
    a.moveTo(x0, y - thickness / 2);
    a.lineTo(x1 - head, y - thickness / 2);
    a.lineTo(x1 - head, y - head * 0.8);
    a.lineTo(x1, y);
    a.lineTo(x1 - head, y + head * 0.8);
    a.lineTo(x1 - head, y + thickness / 2);
    a.lineTo(x0, y + thickness / 2);
    a.closeSubpath();
    g.setPen(QPen(color.darker(130), 1));
    g.setBrush(color);
    g.drawPath(a);
}

QIcon WithDisabledLook(const QPixmap& normal)
{
    QIcon icon;
    icon.addPixmap(normal, QIcon::Normal);
    icon.addPixmap(DisabledLook(normal), QIcon::Disabled);
    return icon;
}

}  // namespace

QPixmap DisabledLook(const QPixmap& normal)
{
    // The image is converted to ARGB32 so that each scan line can be read and written as 32-bit
    // QRgb words, whatever the pixmap's own format.
    QImage img = normal.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // Gray is rescaled into 110..210: black (qGray 0) becomes 110 and white (255) becomes
            // 210. Alpha is halved, so 255 becomes 127.
            const int gray = 110 + qGray(line[x]) * 100 / 255;
            line[x] = qRgba(gray, gray, gray, qAlpha(line[x]) / 2);
        }
    }
    return QPixmap::fromImage(img);
}

QPixmap Logo()
{
    QPixmap p = Blank(137, 64);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // the badge: a turquoise disk with an "L" and a small arrow through it
    QRadialGradient fill(QPointF(22, 22), 30);
    fill.setColorAt(0, kTurquoiseLight);
    fill.setColorAt(1, kTurquoise);
    g.setPen(QPen(kTurquoiseDark, 1.5));
    g.setBrush(fill);
    g.drawEllipse(QRectF(3, 8, 48, 48));
    g.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    g.drawPolyline(QPolygonF({QPointF(19, 19), QPointF(19, 43), QPointF(37, 43)}));
    DrawArrow(g, 24, 46, 30, 3.5, kGrayLight.lighter(120));
    // the name beside it
    QFont name;
    // Qt uses the first of these families that is installed.
    name.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    name.setPixelSize(15);
    name.setBold(true);
    g.setFont(name);
    g.setPen(kGray.darker(140));
    // The rectangle ends at 55 + 82 = 137, the pixmap's right edge.
    g.drawText(QRectF(55, 14, 82, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Lavrantino"));
    name.setPixelSize(11);
    name.setBold(false);
    g.setFont(name);
    g.setPen(kTurquoiseDark);
    g.drawText(QRectF(56, 33, 81, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("conversor"));
    g.setPen(QPen(kTurquoise, 2));
    g.drawLine(QPointF(57, 52), QPointF(132, 52));
    return p;
}

QPixmap Header()
{
    QPixmap p = Blank(132, 71);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // The source drum is on the left (x 6..42) and the destination on the right (x 88..126). The
    // arrow fills the gap from 47 to 84.
    DrawCylinder(g, QRectF(6, 12, 36, 50), kGrayLight, kGray.darker(120));
    DrawCylinder(g, QRectF(88, 8, 38, 56), kTurquoise, kTurquoiseDark);
    DrawArrow(g, 47, 84, 37, 8, kTurquoise.lighter(115));
    // sparkles: the data arrives clean
    g.setPen(QPen(kTurquoiseDark, 1.5));
    // Each sparkle is a cross 6 px wide and 6 px high around its centre.
    for (const QPointF& c : {QPointF(66, 20), QPointF(72, 55)}) {
        g.drawLine(c - QPointF(3, 0), c + QPointF(3, 0));
        g.drawLine(c - QPointF(0, 3), c + QPointF(0, 3));
    }
    return p;
}

QIcon Abrir()
{
    // an opening folder
    QPixmap p = Blank(16, 16);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0x8a, 0x6a, 0x10), 1));
    g.setBrush(QColor(0xe8, 0xc0, 0x4a));
    // Half-pixel coordinates put the 1-px outline on pixel centres, which keeps it sharp under
    // antialiasing. The back of the folder with its tab is drawn first, then the front flap over
    // it.
    g.drawPolygon(QPolygonF({QPointF(1.5, 3.5), QPointF(6, 3.5), QPointF(7.5, 5), QPointF(13.5, 5), QPointF(13.5, 13.5),
                             QPointF(1.5, 13.5)}));
    g.setBrush(QColor(0xf7, 0xda, 0x7a));
    g.drawPolygon(QPolygonF({QPointF(4, 7.5), QPointF(15.5, 7.5), QPointF(13.5, 13.5), QPointF(1.5, 13.5)}));
    return WithDisabledLook(p);
}

QIcon Converter()
{
    // two turning arrows
    QPixmap p = Blank(16, 16);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(kTurquoiseDark, 2.2, Qt::SolidLine, Qt::FlatCap));
    g.setBrush(Qt::NoBrush);
    const QRectF ring(2.5, 2.5, 11, 11);
    // Two 140-degree arcs start at 20 and 200 degrees and leave 40-degree gaps. The two triangles
    // sit in those gaps as arrow heads.
    g.drawArc(ring, 20 * 16, 140 * 16);
    g.drawArc(ring, 200 * 16, 140 * 16);
    g.setPen(Qt::NoPen);
    g.setBrush(kTurquoiseDark);
    g.drawPolygon(QPolygonF({QPointF(0.5, 5.5), QPointF(5.5, 5.5), QPointF(3, 9)}));
    g.drawPolygon(QPolygonF({QPointF(15.5, 10.5), QPointF(10.5, 10.5), QPointF(13, 7)}));
    return WithDisabledLook(p);
}

QIcon Sair()
{
    // a door with an arrow leaving it
    QPixmap p = Blank(16, 16);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(kGray.darker(130), 1));
    g.setBrush(QColor(0xa8, 0x6b, 0x3c));
    g.drawRect(QRectF(1.5, 1.5, 8, 13));
    g.setBrush(QColor(0xf2, 0xd0, 0x5a));
    g.drawEllipse(QRectF(6.5, 7.5, 2, 2));
    // The arrow runs from the door to the glyph's right edge. Thickness 2.6 gives a head 4.16
    // long.
    DrawArrow(g, 8, 15.5, 8, 2.6, QColor(0xc8, 0x32, 0x28));
    return WithDisabledLook(p);
}

}  // namespace WindowPictures
