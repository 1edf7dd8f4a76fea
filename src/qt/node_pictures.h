#pragma once
// The two pictures of a tree view's image list: picture 1 a closed folder
// (the root and the categories), picture 2 a report sheet (a chosen report).
// Drawn here, so they look the same under every style and theme.
#include <QIcon>
#include <QPixmap>

namespace quarnel::qt {

QPixmap nodePicture(int image, int size);
// The node's picture, and its selected picture for the selected state (the
// picture itself when it has none).
QIcon nodeIcon(int image, int selectedImage, int size);

}  // namespace quarnel::qt
