#pragma once

#include <QColor>
#include <QString>

namespace platform {

// What a scrubber draws for one item: a text item made from the identifier its data source
// registered. Items are made on demand for the visible indexes only. An item made from an
// identifier that was not registered has no view (the scrubber leaves the place empty).
struct ScrubberTextItem {
    QString identifier;
    bool hasView = false;
    QString text;
    QColor textColor; // invalid: the strip's label colour
    QColor backgroundColor; // invalid: none
    QColor borderColor;
    double borderWidth = 0;
    double cornerRadius = 0;
    QString accessibilityLabel;
};

// A run of item indexes.
struct ScrubberRange {
    qint64 location = 0;
    qint64 length = 0;
    friend bool operator==(const ScrubberRange&, const ScrubberRange&) = default;
};

} // namespace platform
