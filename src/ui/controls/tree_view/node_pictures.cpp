/*
 * Paints the tree's node pictures at run time on transparent 16-by-16 pixmaps. nodePicture picks a
 * closed folder, an open folder or one of two pages by index. nodeIcon pairs two such pictures as
 * an icon's Normal and Selected modes.
 */
#include "ui/controls/tree_view/node_pictures.h"

#include <QPainter>

namespace tarvinex::ui::pictures {

namespace {

void folder(QPainter& p, bool open) {
    p.setPen(QPen(QColor(0x8A, 0x6A, 0x10), 1));
    p.setBrush(QColor(0xF2, 0xC9, 0x4C));
    p.drawRect(1, 4, 13, 10);
    p.drawRect(1, 2, 5, 2);
    // An open folder draws the closed folder first, then a slanted front face over the lower part
    // of its body.
    if (open) {
        p.setBrush(QColor(0xFB, 0xE3, 0x8E));
        QPolygon lid({QPoint(3, 7), QPoint(15, 7), QPoint(13, 14), QPoint(1, 14)});
        p.drawPolygon(lid);
    }
}

void page(QPainter& p, const QColor& paper, const QColor& arrow) {
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    p.setBrush(paper);
    p.drawRect(3, 1, 10, 13);
    p.setPen(QPen(arrow, 2));
    p.drawLine(5, 8, 11, 8);
    p.drawLine(9, 6, 11, 8);
    p.drawLine(9, 10, 11, 8);
}

} // namespace

QPixmap nodePicture(int index) {
    QPixmap pix(16, 16);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    switch (index) {
    case 0:
        folder(p, false);
        break;
    case 2:
        folder(p, true);
        break;
    case 3:
        page(p, QColor(0xFF, 0xF2, 0x8C), QColor(Qt::red));
        break;
    // Index 1 and every index the switch does not list land here, so an unknown index still draws
    // the plain page.
    default:
        page(p, Qt::white, QColor(0x1E, 0x5A, 0xD6));
        break;
    }
    return pix;
}

QIcon nodeIcon(int normalIndex, int selectedIndex) {
    QIcon icon;
    icon.addPixmap(nodePicture(normalIndex), QIcon::Normal);
    icon.addPixmap(nodePicture(selectedIndex), QIcon::Selected);
    return icon;
}

} // namespace tarvinex::ui::pictures
