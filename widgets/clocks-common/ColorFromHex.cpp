/*
 * Parses colour text in three steps: trim the ends, read the leading hexadecimal digits into one
 * number, then split that number by the trimmed length.
 */
#include "widgets/clocks-common/ColorFromHex.h"

#include <cstdint>

namespace clockwidgets {

namespace {

bool isAlphanumeric(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

// Reads hexadecimal digits from the start as far as they go.
std::uint64_t leadingHexValue(const QString& text)
{
    std::uint64_t value = 0;
    for (QChar c : text) {
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c.unicode() - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c.unicode() - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c.unicode() - u'A' + 10;
        if (digit < 0)
            break;
        // Another shift would push out the top four bits, so a value already using them saturates
        // instead.
        if (value > (UINT64_MAX >> 4))
            return UINT64_MAX; // saturates like a scanner on overflow
        value = (value << 4) | std::uint64_t(digit);
    }
    return value;
}

} // namespace

QColor colorFromHex(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && !isAlphanumeric(text.at(first)))
        ++first;
    while (last > first && !isAlphanumeric(text.at(last - 1)))
        --last;
    // The length is taken after trimming, so "#F80" counts as 3 characters.
    const QString trimmed = text.mid(first, last - first);
    const std::uint64_t v = leadingHexValue(trimmed);
    int a = 1, r = 1, g = 1, b = 0;
    switch (trimmed.size()) {
    case 3:
        a = 255;
        // Multiplying by 17 repeats the digit: "F80" gives 255, 136 (0x88) and 0.
        r = int((v >> 8) & 0xF) * 17;
        g = int((v >> 4) & 0xF) * 17;
        b = int(v & 0xF) * 17;
        break;
    case 6:
        a = 255;
        r = int((v >> 16) & 0xFF);
        g = int((v >> 8) & 0xFF);
        b = int(v & 0xFF);
        break;
    case 8:
        // The alpha comes first: "80FF0000" gives alpha 128 and red 255.
        a = int((v >> 24) & 0xFF);
        r = int((v >> 16) & 0xFF);
        g = int((v >> 8) & 0xFF);
        b = int(v & 0xFF);
        break;
    default:
        break;
    }
    return QColor::fromRgb(r, g, b, a);
}

} // namespace clockwidgets
