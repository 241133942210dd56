#pragma once

#include <QProxyStyle>

namespace platform {

// The desktop's widget style with check boxes and radio buttons that stand out from what is
// behind them: the style's own indicator frame is a faint grey (about 1.6:1 on a light window),
// so each indicator gets a frame between the text and window colours of its palette, at least
// 3:1 against the window colour.
class ControlOutlineStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    // Puts the style over the application's current one (after the QApplication exists).
    static void install();
    // The frame colour for controls drawn with the palette.
    static QColor outlineFor(const QPalette& palette);

    void drawPrimitive(
        PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
};

} // namespace platform
