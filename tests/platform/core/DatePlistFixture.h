#pragma once

#include <QByteArray>
#include <cstring>

// A binary property list written byte by byte, since our writer refuses the dates it is made to
// hold: { "name": an 83-character string, "when": <date> } with the date given as the raw
// seconds since 2001. It is 155 bytes long, the size of a settings file another tool left.
inline QByteArray binaryPlistWithDate(double secondsSince2001)
{
    QByteArray objects;
    QByteArray offsets;
    auto add = [&](const QByteArray& object) {
        offsets.append(char(8 + objects.size()));
        objects.append(object);
    };
    add(QByteArray("\xd2\x01\x02\x03\x04", 5)); // dictionary: keys 1, 2; values 3, 4
    add(QByteArray("\x54name", 5));
    add(QByteArray("\x54when", 5));
    add(QByteArray("\x5f\x10\x53", 3) + QByteArray(83, 'z'));
    quint64 raw = 0;
    std::memcpy(&raw, &secondsSince2001, sizeof raw);
    QByteArray date(1, char(0x33));
    for (int shift = 56; shift >= 0; shift -= 8)
        date.append(char((raw >> shift) & 0xff));
    add(date);

    QByteArray bytes = QByteArray("bplist00") + objects;
    const int tableOffset = int(bytes.size());
    bytes += offsets;
    QByteArray trailer(32, '\0');
    trailer[6] = 1; // offset size
    trailer[7] = 1; // reference size
    trailer[15] = char(offsets.size()); // object count
    trailer[31] = char(tableOffset); // offset table position (the top object is 0)
    return bytes + trailer;
}
