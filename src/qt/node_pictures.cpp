/*
 * Draws the tree view's node pictures into transparent square pixmaps with an antialiased painter,
 * and bundles them into icons with a normal and a selected state. Picture 1 is painted by
 * drawFolder and picture 2 by drawReport. Any other number gives a fully transparent pixmap, and
 * nodeIcon returns an empty icon for picture 0.
 */
#include "qt/node_pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace quarnel::qt {
namespace {

// Coordinates are fractions of the side s, so the folder scales with the requested size. The tab
// is drawn first so that the body, from 0.3 s down, covers the tab's lower edge.
void drawFolder(QPainter& p, double s) {
    QPainterPath tab;
    tab.addRoundedRect(QRectF(0.08 * s, 0.18 * s, 0.38 * s, 0.2 * s), 0.05 * s, 0.05 * s);
    p.setPen(QPen(QColor(0x9a, 0x6b, 0x10), s / 16));
    p.setBrush(QColor(0xe8, 0xb5, 0x3a));
    p.drawPath(tab);
    p.setBrush(QColor(0xf6, 0xcf, 0x5a));
    p.drawRoundedRect(QRectF(0.06 * s, 0.3 * s, 0.88 * s, 0.56 * s), 0.06 * s, 0.06 * s);
}

void drawReport(QPainter& p, double s) {
    QPainterPath sheet;
    sheet.moveTo(0.18 * s, 0.06 * s);
    sheet.lineTo(0.62 * s, 0.06 * s);
    sheet.lineTo(0.82 * s, 0.26 * s);
    sheet.lineTo(0.82 * s, 0.94 * s);
    sheet.lineTo(0.18 * s, 0.94 * s);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(0x40, 0x50, 0x70), s / 16));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.drawLine(QPointF(0.62 * s, 0.06 * s), QPointF(0.62 * s, 0.26 * s));
    p.drawLine(QPointF(0.62 * s, 0.26 * s), QPointF(0.82 * s, 0.26 * s));
    p.setPen(QPen(QColor(0x2a, 0x6f, 0xc9), s / 14));
    for (double y : {0.42, 0.58, 0.74}) p.drawLine(QPointF(0.3 * s, y * s), QPointF(0.7 * s, y * s));
}

}  // namespace

QPixmap nodePicture(int image, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    if (image == 1 || image == 2) {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        if (image == 1) drawFolder(p, size);
        else drawReport(p, size);
    }
    return pixmap;
}

QIcon nodeIcon(int image, int selectedImage, int size) {
    QIcon icon;
    if (image == 0) return icon;
    icon.addPixmap(nodePicture(image, size), QIcon::Normal);
    // A selectedImage of 0 means none, so the selected state falls back to the normal picture.
    icon.addPixmap(nodePicture(selectedImage ? selectedImage : image, size), QIcon::Selected);
    return icon;
}

}  // namespace quarnel::qt
