/*
 * Paints the window's pictures in code rather than loading them. Small icons start from a
 * transparent pixmap and get shapes drawn in a shared ink, accent and leaf colour. The header band
 * fills its whole area with a gradient, and the about banner is a header band with a drawn menu
 * bar and the product name on top. The help icon carries two pixmaps, one for the normal and one
 * for the active mode. The open-file icon reuses a tree node picture.
 */
#include "ui/common/pictures.h"

#include "ui/controls/tree_view/node_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tarvinex::ui::pictures {

namespace {

// Colours shared by all pictures, so the icons and bands match.
const QColor kInk(0x1F, 0x3A, 0x5F);
const QColor kAccent(0xE8, 0x6A, 0x10);
const QColor kLeaf(0x3C, 0x8D, 0x2F);

// Transparent, so whatever the tile or shape leaves unpainted shows the background.
QPixmap blank(int w, int h) {
    QPixmap p(w, h);
    p.fill(Qt::transparent);
    return p;
}

} // namespace

QPixmap pageIcon(Page page) {
    QPixmap pix = blank(32, 32);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    // A rounded tile with a symbol for the page's subject.
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (page) {
    case Page::Generic: // generic settings: sliders
        // Three rails at y 9, 16 and 23, with knobs at x 10, 16 and 22, so the knobs step
        // rightward down the icon.
        for (int i = 0; i < 3; ++i) {
            const qreal y = 9 + i * 7;
            p.drawLine(QPointF(7, y), QPointF(25, y));
            p.setBrush(kAccent);
            p.drawEllipse(QPointF(10 + i * 6, y), 2.5, 2.5);
            p.setBrush(Qt::NoBrush);
        }
        break;
    case Page::Additional: // additional settings: colour swatches
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF, 0xCC, 0x99));
        p.drawRect(QRectF(7, 7, 8, 8));
        p.setBrush(kAccent);
        p.drawRect(QRectF(17, 7, 8, 8));
        p.setBrush(QColor(0xFE, 0xEF, 0xE6));
        p.drawRect(QRectF(7, 17, 8, 8));
        p.setBrush(kLeaf);
        p.drawRect(QRectF(17, 17, 8, 8));
        break;
    case Page::Structure: // menu structure: a tree
        p.drawLine(QPointF(9, 8), QPointF(9, 24));
        p.drawLine(QPointF(9, 16), QPointF(16, 16));
        p.drawLine(QPointF(9, 24), QPointF(16, 24));
        p.drawLine(QPointF(9, 8), QPointF(16, 8));
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        p.drawRect(QRectF(17, 6, 8, 4));
        p.drawRect(QRectF(17, 14, 8, 4));
        p.drawRect(QRectF(17, 22, 8, 4));
        break;
    case Page::Presettings: // presettings: a document with lines
        p.drawRect(QRectF(9, 6, 14, 20));
        p.drawLine(QPointF(12, 12), QPointF(20, 12));
        p.drawLine(QPointF(12, 16), QPointF(20, 16));
        p.drawLine(QPointF(12, 20), QPointF(18, 20));
        break;
    case Page::Code: // code generation: angle brackets
        p.drawPolyline(QPolygonF({QPointF(12, 9), QPointF(6, 16), QPointF(12, 23)}));
        p.drawPolyline(QPolygonF({QPointF(20, 9), QPointF(26, 16), QPointF(20, 23)}));
        p.setPen(QPen(kAccent, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(18, 8), QPointF(14, 24));
        break;
    case Page::Preview: // preview: a screen
        p.drawRoundedRect(QRectF(6, 7, 20, 14), 2, 2);
        p.drawLine(QPointF(12, 25), QPointF(20, 25));
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        p.drawRect(QRectF(9, 10, 14, 3));
        break;
    case Page::Prefs: // preferences: a gear
        p.drawEllipse(QPointF(16, 16), 6, 6);
        for (int i = 0; i < 8; ++i) {
            // save and restore undo each translate and rotate, so the eight spokes sit 45 degrees
            // apart around the centre (16, 16), reaching from radius 8 to 11.
            p.save();
            p.translate(16, 16);
            p.rotate(i * 45.0);
            p.drawLine(QPointF(0, -8), QPointF(0, -11));
            p.restore();
        }
        break;
    }
    return pix;
}

QPixmap headerBand(int width, int height) {
    QPixmap pix(width, height);
    QPainter p(&pix);
    // A horizontal gradient covers every pixel, so no transparent fill is needed first.
    QLinearGradient g(0, 0, width, 0);
    g.setColorAt(0.0, kAccent);
    g.setColorAt(0.35, QColor(0x9C, 0x3E, 0x2A));
    g.setColorAt(1.0, kInk);
    p.fillRect(pix.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    // A few soft arcs, like the drop-down of a menu unfolding.
    p.setPen(QPen(QColor(255, 255, 255, 40), 2));
    // The circles are centred at x 60, 86, 112 and 138 with radii 40, 54, 68 and 82. With a
    // 41-pixel band, only arcs of them show.
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QPointF(60 + i * 26, height * 0.5), 40.0 + i * 14, 40.0 + i * 14);
    p.setPen(QPen(QColor(0, 0, 0, 60), 1));
    // A darker last row marks the band's lower edge.
    p.drawLine(0, height - 1, width, height - 1);
    return pix;
}

QPixmap aboutBanner(int width, int height) {
    // Draws over a full header band of the same size.
    QPixmap pix = headerBand(width, height);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    // A stylised menu bar with one open drop-down.
    const QRectF bar(24, 24, 300, 22);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(QColor(0xFF, 0xCC, 0x99));
    p.drawRect(bar);
    p.setBrush(QColor(0xFF, 0x5D, 0x00));
    // The second quarter of the bar (75 to 150) is highlighted, and a drop-down 110 by 44 hangs
    // from its lower edge at y 46.
    p.drawRect(QRectF(bar.left() + 75, bar.top(), 75, bar.height()));
    p.setBrush(QColor(0xFE, 0xEF, 0xE6));
    p.drawRect(QRectF(bar.left() + 75, bar.bottom(), 110, 44));
    p.setPen(QPen(QColor(0xDF, 0x70, 0x00), 2));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(bar.left() + 84, bar.bottom() + 11 + i * 12),
                   QPointF(bar.left() + 84 + 70 - i * 12, bar.bottom() + 11 + i * 12));
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    f.setPixelSize(30);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    // The name is right-aligned with a 24-pixel margin.
    p.drawText(QRectF(0, 0, width - 24, height), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Tarvinex"));
    return pix;
}

QIcon helpButton() {
    QIcon icon;
    // The first pass paints the Normal pixmap in ink; the second paints the Active one in accent
    // colours.
    for (const bool active : {false, true}) {
        QPixmap pix = blank(24, 24);
        QPainter p(&pix);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(active ? kAccent : kInk, 2));
        p.setBrush(active ? QColor(0xFF, 0xF1, 0xE0) : QColor(0xE8, 0xEE, 0xF6));
        p.drawEllipse(QRectF(2, 2, 20, 20));
        QFont f;
        f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
        f.setPixelSize(15);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(2, 2, 20, 20), Qt::AlignCenter, QStringLiteral("?"));
        // Painting is ended before the pixmap is handed to the icon.
        p.end();
        icon.addPixmap(pix, active ? QIcon::Active : QIcon::Normal);
    }
    return icon;
}

QIcon colourButton() {
    QPixmap pix = blank(16, 16);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
    p.setBrush(QColor(0xF4, 0xE4, 0xC8));
    QPainterPath palette;
    palette.addEllipse(QRectF(1, 2, 14, 12));
    p.drawPath(palette);
    p.setPen(Qt::NoPen);
    // Four dots, each drawn at the point with the same index in at.
    const QColor dots[] = {QColor(Qt::red), QColor(0x22, 0x88, 0x22), QColor(Qt::blue), kAccent};
    const QPointF at[] = {{5, 6}, {9, 5}, {12, 8}, {6, 10}};
    for (int i = 0; i < 4; ++i) {
        p.setBrush(dots[i]);
        p.drawEllipse(at[i], 1.6, 1.6);
    }
    return QIcon(pix);
}

QIcon fontButton() {
    QPixmap pix = blank(16, 16);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    f.setPixelSize(15);
    f.setBold(true);
    p.setFont(f);
    p.setPen(kInk);
    // The letter takes the left 12 pixels, leaving room for the accent underline from x 11 to 15.
    p.drawText(QRectF(0, 0, 12, 16), Qt::AlignCenter, QStringLiteral("A"));
    p.setPen(QPen(kAccent, 2));
    p.drawLine(QPointF(11, 14), QPointF(15, 14));
    return QIcon(pix);
}

QIcon openFile() {
    return QIcon(nodePicture(2)); // the tree's open folder
}

QIcon saveFile() {
    QPixmap pix = blank(16, 16);
    QPainter p(&pix);
    // A blue square with a white block along its top and a grey block along its bottom.
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(0x3E, 0x6E, 0xB0));
    p.drawRect(1, 1, 13, 13);
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 7, 5);
    p.setBrush(QColor(0xDD, 0xDD, 0xDD));
    p.drawRect(3, 9, 9, 5);
    return QIcon(pix);
}

} // namespace tarvinex::ui::pictures
