// The product's artwork, drawn by code: the opening screen's picture, the
// program's mark (window icon and the installed icon) and the frames of the
// main tool bar's logo.  Nothing here needs a screen: the images are drawn
// into memory, so the icon can be made at build time.

#ifndef VELL_OPENER_ART_PRODUCT_ART_H_
#define VELL_OPENER_ART_PRODUCT_ART_H_

#include <QImage>
#include <QList>
#include <QSize>

// The opening screen's picture, 400 x 110 by design.
inline constexpr int kPictureWidth = 400;
inline constexpr int kPictureHeight = 110;
QImage DrawProductPicture(QSize size = QSize(kPictureWidth, kPictureHeight));

// The program's mark, |side| pixels square, transparent around it.
QImage DrawProgramMark(int side);

// The logo of the tool bar: |count| frames of |size|, the sweep of light
// moving across it from frame to frame, then the pressed image.
QList<QImage> DrawLogoFrames(QSize size, int count);

#endif  // VELL_OPENER_ART_PRODUCT_ART_H_
