#include "controls/dialog_units.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QRawFont>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace vx {

namespace {

// The letters whose average width is the horizontal base unit.
constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

int ReadUInt16(const QByteArray& table, int offset) {
    const auto* data = reinterpret_cast<const unsigned char*>(table.constData());
    return (data[offset] << 8) | data[offset + 1];
}

// The character height as the platform computes it for a font of ppem
// pixels: the font's own line extent (the OS/2 table's ascent and descent
// for the platform), each part scaled and rounded; the toolkit's height when
// the table is missing or malformed.
int CharacterHeight(const QFont& font, int ppem) {
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.isValid() ? raw.fontTable("OS/2") : QByteArray();
    const int unitsPerEm = raw.isValid() ? static_cast<int>(raw.unitsPerEm()) : 0;
    constexpr int kWinDescentOffset = 76;
    if (os2.size() >= kWinDescentOffset + 2 && unitsPerEm > 0) {
        const int ascent = MulDiv(ReadUInt16(os2, 74), ppem, unitsPerEm);
        const int descent = MulDiv(ReadUInt16(os2, kWinDescentOffset), ppem, unitsPerEm);
        if (ascent > 0 && ascent + descent <= 4 * ppem) {
            return ascent + descent;
        }
    }
    return QFontMetrics(font).height();
}

}  // namespace

int MulDiv(int a, int b, int c) {
    if (c == 0) {
        return 0;
    }
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const std::int64_t half = std::llabs(c) / 2;
    const bool negative = (product < 0) != (c < 0);
    const std::int64_t magnitude = (std::llabs(product) + half) / std::llabs(c);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

QSize FontBaseUnits(const QFont& font) {
    // Measured at the font's whole pixel size, as the platform selects it.
    QFont sized = font;
    const int ppem = std::max(1, QFontInfo(font).pixelSize());
    sized.setPixelSize(ppem);
    const int extent = QFontMetrics(sized).horizontalAdvance(QString::fromLatin1(kAlphabet));
    const int width = (extent / 26 + 1) / 2;
    return QSize(std::max(1, width), std::max(1, CharacterHeight(sized, ppem)));
}

QSize DialogBaseUnits() {
    static const QSize units = FontBaseUnits(DialogFont());
    return units;
}

int DluToPixelsX(int dlu) {
    return MulDiv(dlu, DialogBaseUnits().width(), 4);
}

int DluToPixelsY(int dlu) {
    return MulDiv(dlu, DialogBaseUnits().height(), 8);
}

}  // namespace vx
