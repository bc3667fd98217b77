/*
 * Draws a square menu picture in layers: the tile, its frame when selected, the glyph, then the
 * caption in a strip at the bottom. Paint asks CaptionFont for a font that fits the caption on one
 * line and wraps the text at a smaller size when there is none. Each picture starts from a
 * transparent image, so calls do not affect one another.
 */
#include "MenuIconPainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kMargin = 4;
constexpr int kFrame = 6;
constexpr int kCaptionHeight = 34;
constexpr int kLargestCaption = 22;
constexpr int kSmallestOneLineCaption = 15;
constexpr int kSmallestCaption = 14;

}  // namespace

MenuIconPainter::MenuIconPainter(QFont iconFont, QColor accent) : iconFont_(std::move(iconFont)), accent_(accent) {
    iconFont_.setPixelSize(76);
}

QImage MenuIconPainter::Paint(char32_t glyph, const QString& caption, bool selected) const {
    QImage image(kSize, kSize, QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The tile is 128 - 2 * 4 = 120 pixels wide. The frame's 6 pixel pen is centred on its edge
    // and reaches 3 pixels outwards, which the margin of 4 leaves room for.
    const QRectF tile(kMargin, kMargin, kSize - 2 * kMargin, kSize - 2 * kMargin);
    QPainterPath shape;
    shape.addRoundedRect(tile, 22, 22);
    const QColor ink = selected ? accent_ : QColor(Qt::white);
    painter.fillPath(shape, selected ? QColor(Qt::white) : accent_);
    if (selected) {
        painter.setPen(QPen(accent_, kFrame));
        painter.drawPath(shape);
    }
    painter.setPen(ink);
    painter.setFont(iconFont_);
    const QRectF glyphArea(tile.left(), tile.top() + 4, tile.width(), tile.height() - kCaptionHeight);
    // Converting from UCS-4 also covers code points above U+FFFF, which take two QChars.
    painter.drawText(glyphArea, Qt::AlignCenter, QString::fromUcs4(&glyph, 1));
    const QRectF captionArea(tile.left() + 6, tile.bottom() - kCaptionHeight - 2, tile.width() - 12, kCaptionHeight);
    if (const auto font = CaptionFont(caption)) {
        painter.setFont(*font);
        painter.drawText(captionArea, Qt::AlignCenter, caption);
    } else {
        // A long caption takes two lines of the smallest size, broken anywhere (CJK texts have no spaces).
        QFont small = CaptionFont(QString()).value();
        // An empty text has no width and fits at the first size tried, so value() above holds a
        // font; only its size is replaced.
        small.setPixelSize(kSmallestCaption);
        painter.setFont(small);
        painter.drawText(captionArea, Qt::AlignCenter | Qt::TextWrapAnywhere, caption);
    }
    return image;
}

std::optional<QFont> MenuIconPainter::CaptionFont(const QString& caption) {
    QFont font("Noto Sans CJK JP");
    font.setBold(true);
    for (int size = kLargestCaption; size >= kSmallestOneLineCaption; --size) {
        font.setPixelSize(size);
        // The limit is 128 - 8 - 14 = 106 pixels, just under the 108 of the caption area in Paint.
        if (QFontMetrics(font).horizontalAdvance(caption) <= kSize - 2 * kMargin - 14) {
            return font;
        }
    }
    return std::nullopt;
}
