#pragma once

#include <QImage>
#include <QString>

namespace platform {
class View;
}

// Images made at run time (drag images of a date text and of a token, pictures of views) and the
// named images of the application bundle. Images carry the scale of the main window's screen
// as their device pixel ratio, so their size in points drops fractions of a point.
class QXImage {
public:
    QXImage() = delete;

    // resources icons/<name>.png (icons/<name>@2x.png on a 2x screen when present); null when none.
    static QImage imageNamed(const QString& name);
    static QImage imageFromlayer(platform::View* view) { return imageFromlayerIsFlipped(view, false); }
    // The view drawn on a white card with corners of radius 6; mirrored top to bottom when asked.
    static QImage imageFromlayerIsFlipped(platform::View* view, bool isFlipped);
    // The view drawn on a transparent background.
    static QImage imageFromView(platform::View* view);
    // A token view, captured even when hidden; its hidden state is restored.
    static QImage imageFromToken(platform::View* view);
    // A white rounded card with the text and 5 points of margin on every side.
    static QImage imageFromString(const QString& text);

    // Pixel size of a size in points at the scale: truncate(s x truncate(points)).
    static QSize pixelSizeFor(const QSizeF& points, float scale);

private:
    static QImage render(platform::View* view, bool card, bool isFlipped);
};
