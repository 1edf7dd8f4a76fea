#pragma once
// A frame drawn as the platform drew it: an etched line with the caption on
// the window's colour, and nothing painted inside, so that the controls in it
// (opaque labels among them) sit on the window's own colour.
//
// The line never runs through a control: a frame whose own controls sit in
// its caption's band is lifted by that band (its view moves its contents
// down by as much, so they keep their places), and the top line of a frame
// without a caption passes below the controls laid over its top edge.
#include <QGroupBox>

namespace quarnel::qt {

// Pixels across each etched line (the dark one and the light one beside it).
inline constexpr int kEtchedLineWidth = 2;

class EtchedFrame : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

    // Height of the caption's band (0 without a caption).
    int captionBand() const;
    // Where the etched rectangle runs, in this widget's pixels.
    QRect borderRect() const;
    // Where the caption is drawn (empty without one).
    QRect captionRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace quarnel::qt
