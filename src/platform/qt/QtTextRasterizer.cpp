/*
 * Draws a text into an RGBA image of exactly the requested size. The request is turned into HTML
 * and laid out in a QTextDocument with its font, box width, alignment and line spacing; the
 * document is painted on a transparent canvas, whose pixels are then converted and copied out. The
 * helpers each translate one part of the request into Qt's terms, and nothing is kept between
 * calls.
 */
#include "platform/qt/QtTextRasterizer.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cstring>

#include "platform/qt/RichTextMarkup.h"

namespace platform {

namespace {

QFont FontFor(const ITextRasterizer::Request& request) {
    const auto family = QString::fromStdString(request.fontName);
    // An empty or unknown family is replaced here, before Qt would choose a substitute of its own.
    QFont font(!family.isEmpty() && QFontDatabase::hasFamily(family) ? family : QtTextRasterizer::kDefaultFamily);
    // Qt does not accept a pixel size of 0 or less.
    font.setPixelSize(std::max(1, request.fontSize));
    using Style = ITextRasterizer::FontStyle;
    font.setBold(request.style == Style::Bold || request.style == Style::BoldAndItalic);
    font.setItalic(request.style == Style::Italic || request.style == Style::BoldAndItalic);
    return font;
}

Qt::Alignment HorizontalAlignment(ITextRasterizer::Alignment alignment) {
    // The alignments count in rows of three, left to right and then downwards: 5 % 3 = 2 is right,
    // and in VerticalFactor 5 / 3 = 1 is the middle.
    switch (static_cast<int>(alignment) % 3) {
        case 0:
            return Qt::AlignLeft;
        case 1:
            return Qt::AlignHCenter;
        default:
            return Qt::AlignRight;
    }
}

// 0 at the top, 0.5 in the middle, 1 at the bottom of the box.
double VerticalFactor(ITextRasterizer::Alignment alignment) { return (static_cast<int>(alignment) / 3) * 0.5; }

void ApplyBlockFormat(QTextDocument& document, const ITextRasterizer::Request& request) {
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(HorizontalAlignment(request.alignment));
    // Proportional height is a percentage, so a spacing of 1.2 becomes 120; a negative spacing
    // counts as 0.
    format.setLineHeight(std::max(0.0f, request.lineSpacing) * 100.0, QTextBlockFormat::ProportionalHeight);
    cursor.mergeBlockFormat(format);
}

QColor ToQColor(const Color& color) {
    return QColor::fromRgbF(std::clamp(color.r, 0.0f, 1.0f), std::clamp(color.g, 0.0f, 1.0f),
                            std::clamp(color.b, 0.0f, 1.0f), std::clamp(color.a, 0.0f, 1.0f));
}

}  // namespace

ImageCodec::Image QtTextRasterizer::Rasterize(const Request& request) {
    // The product is taken in 64 bits, since 65536 x 65536 does not fit in 32. A refused size
    // gives an empty image.
    if (request.width <= 0 || request.height <= 0 ||
        static_cast<std::uint64_t>(request.width) * request.height > ImageCodec::kMaxPixels) {
        return {};
    }
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(FontFor(request));
    document.setHtml(QString::fromStdString(RichTextMarkup::ToHtml(request.text, request.richText)));
    document.setTextWidth(request.width);
    // Comes after setHtml, which replaces the whole content, so that the format reaches every
    // paragraph.
    ApplyBlockFormat(document, request);

    QImage canvas(request.width, request.height, QImage::Format_RGBA8888_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        // The inner block ends the painter before the canvas is converted.
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // Text 40 high in a box of 100, aligned to the middle, starts at 60 * 0.5 = 30. Text
        // taller than the box has negative spare, starts at 0 and loses its lower end.
        const double spare = request.height - document.size().height();
        painter.translate(0, std::max(0.0, spare * VerticalFactor(request.alignment)));
        QAbstractTextDocumentLayout::PaintContext context;
        // Applies to text to which the markup gives no colour of its own.
        context.palette.setColor(QPalette::Text, ToQColor(request.color));
        context.clip = QRectF(0, 0, request.width, request.height);
        document.documentLayout()->draw(&painter, context);
    }
    // Painting used premultiplied alpha; the result carries straight alpha.
    const QImage straight = canvas.convertToFormat(QImage::Format_RGBA8888);
    ImageCodec::Image image{request.width, request.height, {}};
    image.rgba.resize(static_cast<std::size_t>(request.width) * request.height * 4);
    for (int y = 0; y < request.height; ++y) {
        // Row by row, top row first, so the result is packed at width * 4 bytes whatever line
        // length QImage uses.
        std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * request.width * 4, straight.constScanLine(y),
                    static_cast<std::size_t>(request.width) * 4);
    }
    return image;
}

}  // namespace platform
