// Off-screen Qt draws no text at all when no font is installed: the windows
// and the exported reports would be blank. This fails loudly instead.
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

TEST(Fonts, ARealFontDrawsText) {
    ASSERT_FALSE(QFontDatabase::families().isEmpty()) << "no font found (install fonts-dejavu-core)";
    QImage image(200, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        painter.drawText(image.rect(), Qt::AlignCenter, "Inventory Reports");
    }
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) inked += image.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(inked, 50) << "text drew no pixels";
}
