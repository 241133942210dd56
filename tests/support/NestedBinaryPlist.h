#pragma once

#include <QByteArray>
#include <QtEndian>
#include <vector>

namespace zvtest {

// A binary property list made of arrays only: object i holds references to the objects listed in
// arrays[i] (an empty list is an empty array). Wide references and offsets, so any count fits.
// For building nestings and sharings no writer would make.
inline QByteArray arraysBinaryPlist(const std::vector<std::vector<quint32>>& arrays, quint32 top)
{
    QByteArray out("bplist00");
    std::vector<quint32> offsets;
    auto appendBig32 = [&out](quint32 value) {
        char bytes[4];
        qToBigEndian(value, bytes);
        out.append(bytes, 4);
    };
    for (const auto& refs : arrays) {
        offsets.push_back(quint32(out.size()));
        if (refs.size() < 15) {
            out.append(char(0xA0 | int(refs.size())));
        } else {
            out.append(char(0xAF));
            out.append(char(0x12)); // a 4-byte count follows
            appendBig32(quint32(refs.size()));
        }
        for (quint32 ref : refs)
            appendBig32(ref);
    }
    const quint32 table = quint32(out.size());
    for (quint32 offset : offsets)
        appendBig32(offset);
    out.append(QByteArray(6, '\0'));
    out.append(char(4)); // offset size
    out.append(char(4)); // reference size
    char wide[8];
    qToBigEndian(quint64(arrays.size()), wide);
    out.append(wide, 8);
    qToBigEndian(quint64(top), wide);
    out.append(wide, 8);
    qToBigEndian(quint64(table), wide);
    out.append(wide, 8);
    return out;
}

// Each object holds the next one: `levels` arrays inside each other.
inline QByteArray deeplyNestedBinaryPlist(quint32 levels)
{
    std::vector<std::vector<quint32>> arrays(levels);
    for (quint32 i = 0; i + 1 < levels; ++i)
        arrays[i] = { i + 1 };
    return arraysBinaryPlist(arrays, 0);
}

// A small top array holding every link of a chain, shallowest first: a reader that decodes each
// object once and then reuses it meets every link at depth 1, yet the last holds `levels` levels.
inline QByteArray sharedChainBinaryPlist(quint32 levels)
{
    // Object 0 is the top; objects 1..levels form the chain, object k holding object k-1.
    std::vector<std::vector<quint32>> arrays(levels + 1);
    for (quint32 k = 2; k <= levels; ++k)
        arrays[k] = { k - 1 };
    for (quint32 k = 1; k <= levels; ++k)
        arrays[0].push_back(k);
    return arraysBinaryPlist(arrays, 0);
}

// An XML property list of `levels` arrays inside each other (about 15 bytes a level).
inline QByteArray deeplyNestedXmlPlist(int levels)
{
    QByteArray out("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">");
    out.reserve(out.size() + qsizetype(levels) * 15 + 16);
    for (int i = 0; i < levels; ++i)
        out += "<array>";
    for (int i = 0; i < levels; ++i)
        out += "</array>";
    out += "</plist>\n";
    return out;
}

} // namespace zvtest
