#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <optional>

// Paints one menu picture: a rounded tile with an icon-font glyph and a caption under it. The normal look is a
// white glyph on the accent colour; the selected look turns it round (accent on white, with an accent frame), so
// a chosen item and a toggle that is on stand out.
class MenuIconPainter {
  public:
    static constexpr int kSize = 128;

    MenuIconPainter(QFont iconFont, QColor accent);

    QImage Paint(char32_t glyph, const QString& caption, bool selected) const;

  private:
    // The largest size at which the caption fits one line; none when even the smallest does not.
    static std::optional<QFont> CaptionFont(const QString& caption);

    QFont iconFont_;
    QColor accent_;
};
