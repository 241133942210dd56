#pragma once

#include "app/interfacekit/menus/QXToolBar.h"

#include <QIcon>

// A tab of the settings window or of a clock's settings, as desktop settings pages draw theirs: the pane's
// icon in its own colours above the title in the window's text colour, and the chosen tab on a tint of the
// selection colour. When the icon theme has no icon for the pane, a small pictogram is drawn in
// the text colour, so no tab is ever blank or faint.
class RBPrefToolBarButton : public QXToolBarButton {
    Q_OBJECT
public:
    enum class Pictogram { Gear, Clock, Palette, Calendar, Cup, Archive, Person, Note, Planet };
    static constexpr double iconSide = 32;

    RBPrefToolBarButton(const QString& themeIcon, Pictogram fallback, QWidget* parent = nullptr);
    bool hasThemeIcon() const { return !m_icon.isNull(); }
    // Where the icon and the title go in a tab of that size, the title's band that tall.
    static QRectF iconRectForSize(const QSizeF& size, double titleHeight = 15);
    static QRectF titleRectForSize(const QSizeF& size, double titleHeight = 15);
    // The band a title in that font needs, and the height of a tool bar of such tabs.
    static double titleHeightForFont(const QFont& font);
    static int toolBarHeightForFont(const QFont& font);
    QRectF titleRect() const { return titleRectForSize(bounds().size(), titleHeightForFont(titleFont())); }
    static void drawPictogram(
        QPainter& painter, Pictogram pictogram, const QRectF& rect, const QColor& color);

protected:
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;

private:
    QIcon m_icon;
    Pictogram m_pictogram;
};
