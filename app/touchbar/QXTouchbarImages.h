#pragma once

#include <QImage>
#include <QString>

// The pictures of the strip's buttons, drawn at twice the point size: simple line pictograms in
// white on transparent, used as template images. An unknown name gives a null image.
class QXTouchbarImages {
public:
    static QImage imageNamed(const QString& name);
};
