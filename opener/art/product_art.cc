/*
 * Draws the product's artwork into in-memory images with QPainter. One shared routine paints the
 * mark: two rounded speech shapes with tails, blue and warm, crossed by a white arrow, drawn in a
 * 100-unit design square scaled to any side. The program mark, the opening picture and each
 * tool-bar logo frame call it after painting their own background. The colours come from four
 * fixed constants, so every image shares one palette.
 */
#include "opener/art/product_art.h"

#include <QColor>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>

namespace {

const QColor kDeep(22, 58, 112);
const QColor kSea(38, 112, 182);
const QColor kLight(120, 196, 240);
const QColor kWarm(248, 176, 64);

// Two overlapping speech shapes, the left one for English, the right for
// Korean, joined by an arrow: the mark, in a square of |side| at |origin|.
void PaintMark(QPainter& p, QPointF origin, qreal side) {
  // The save and restore keep the translation and scale local, so callers go on drawing in their
  // own pixels afterwards, as DrawProductPicture and DrawLogoFrames do.
  p.save();
  p.translate(origin);
  // Maps design units to pixels: for side 48 each unit is 0.48 px, so the pen width of 3 shrinks
  // with it to 1.44 px.
  p.scale(side / 100.0, side / 100.0);
  QPainterPath left;
  left.addRoundedRect(QRectF(6, 14, 56, 42), 12, 12);
  left.moveTo(18, 54);
  left.lineTo(14, 70);
  left.lineTo(32, 55);
  QPainterPath right;
  right.addRoundedRect(QRectF(38, 40, 56, 42), 12, 12);
  right.moveTo(82, 80);
  right.lineTo(86, 96);
  right.lineTo(68, 81);
  QLinearGradient blue(0, 10, 0, 70);
  blue.setColorAt(0, kSea);
  blue.setColorAt(1, kDeep);
  p.setPen(QPen(Qt::white, 3));
  p.setBrush(blue);
  // simplified() merges the rounded rectangle and its tail triangle into one outline, so the white
  // pen does not stroke a seam between them.
  p.drawPath(left.simplified());
  QLinearGradient warm(0, 40, 0, 96);
  warm.setColorAt(0, kWarm);
  warm.setColorAt(1, kWarm.darker(140));
  p.setBrush(warm);
  p.drawPath(right.simplified());
  // The arrow across both.
  QPainterPath arrow;
  arrow.moveTo(22, 35);
  arrow.lineTo(62, 35);
  arrow.lineTo(62, 27);
  arrow.lineTo(78, 42);
  arrow.lineTo(62, 57);
  arrow.lineTo(62, 49);
  arrow.lineTo(22, 49);
  arrow.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawPath(arrow);
  p.restore();
}

}  // namespace

QImage DrawProgramMark(int side) {
  // A premultiplied ARGB image filled transparent leaves every pixel outside the shapes at alpha
  // 0.
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  PaintMark(p, QPointF(0, 0), side);
  return image;
}

QImage DrawProductPicture(QSize size) {
  // RGB32 needs no fill, because the sky gradient below covers every pixel.
  QImage image(size, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, size.width(), size.height());
  sky.setColorAt(0, kDeep);
  sky.setColorAt(0.6, kSea);
  sky.setColorAt(1, kLight);
  p.fillRect(image.rect(), sky);
  // Waves of light behind the mark.
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 5; ++i) {
    // Five translucent glows are centred below the image (y at 1.2 heights) and step to the right,
    // with radii growing from 0.9 to 1.9 heights, so their overlap brightens the lower right; for
    // 400 × 110 the first centre is (220, 132) with radius 99.
    QRadialGradient glow(QPointF(size.width() * (0.55 + 0.1 * i), size.height() * 1.2),
                         size.height() * (0.9 + 0.25 * i));
    glow.setColorAt(0, QColor(255, 255, 255, 40));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(glow);
    p.drawRect(image.rect());
  }
  // For 400 × 110 the mark is 88 px square at (11, 11), leaving a tenth of the height as margin
  // above and below it.
  qreal side = size.height() * 0.8;
  PaintMark(p, QPointF(size.height() * 0.1, size.height() * 0.1), side);
  // Lines standing for text, English above Korean, to the right of the mark.
  qreal x = side + size.height() * 0.25;
  // The text bars start a quarter height right of the mark and stop a fifth height before the
  // right edge: x = 115.5 and width = 262.5 for 400 × 110.
  qreal width = size.width() - x - size.height() * 0.2;
  for (int line = 0; line < 4; ++line) {
    // Bars sit at 22, 39, 56 and 73 % of the height, each 8 % tall; even bars are white and long,
    // odd bars warm and shorter.
    qreal y = size.height() * (0.22 + 0.17 * line);
    qreal length = width * (line % 2 == 0 ? 0.95 : 0.7);
    p.setBrush(line % 2 == 0 ? QColor(255, 255, 255, 210)
                             : QColor(kWarm.red(), kWarm.green(), kWarm.blue(), 230));
    p.drawRoundedRect(QRectF(x, y, length, size.height() * 0.08), 3, 3);
  }
  return image;
}

// Draws count + 1 images: frames 0 to count − 1 carry the sweep, and frame count is the pressed
// image; a count of 0 gives only the pressed image.
QList<QImage> DrawLogoFrames(QSize size, int count) {
  QList<QImage> frames;
  for (int frame = 0; frame <= count; ++frame) {
    bool pressed = frame == count;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by one pixel so that the 1-px border lies inside the image.
    QRectF box = QRectF(image.rect()).adjusted(1, 1, -1, -1);
    QLinearGradient base(0, 0, 0, size.height());
    base.setColorAt(0, pressed ? kDeep.darker(130) : kSea);
    base.setColorAt(1, pressed ? kDeep.darker(160) : kDeep);
    p.setPen(QPen(pressed ? kDeep.darker(200) : kDeep, 1));
    p.setBrush(base);
    p.drawRoundedRect(box, 4, 4);
    // Skipped when count is 1, where count − 1 would be zero in the division below.
    if (!pressed && count > 1) {
      // The sweep of light: at the left in frame 0, at the right in the last.
      qreal at = box.left() + box.width() * frame / (count - 1);
      QLinearGradient sweep(at - size.width() * 0.3, 0, at + size.width() * 0.3, 0);
      sweep.setColorAt(0, QColor(255, 255, 255, 0));
      sweep.setColorAt(0.5, QColor(255, 255, 255, 110));
      sweep.setColorAt(1, QColor(255, 255, 255, 0));
      p.setPen(Qt::NoPen);
      p.setBrush(sweep);
      p.drawRoundedRect(box, 4, 4);
    }
    // The mark is 4 px shorter than the image and centred vertically; the pressed image moves both
    // mark and text one pixel right and down.
    qreal side = size.height() - 4;
    qreal shift = pressed ? 1 : 0;
    PaintMark(p, QPointF(box.left() + 2 + shift, (size.height() - side) / 2 + shift),
              side);
    // The name beside the mark (frames are drawn where fonts are at hand).
    QFont font = p.font();
    font.setBold(true);
    // Integer half of the height, at least 8 px: 11 px for a 22-px logo.
    font.setPixelSize(std::max(8, size.height() / 2));
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(box.adjusted(side + 6 + shift, shift, 0, shift),
               Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Orvane EK"));
    frames << image;
  }
  return frames;
}
