/*
 * Builds one palette from the current window colour and gives it to a menu and the submenus
 * beneath it. The colours are worked out at the call, so after a colour change, or when a submenu
 * is added, the function has to run again.
 */
#include "app/interfacekit/menus/QXMenuStyle.h"

#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/palette/QXColorContrast.h"

#include <QMenu>
#include <QPalette>

void qxApplyWindowColorMenuStyle(QMenu* menu)
{
    if (!menu)
        return;
    QColor background = QXColor::backgroundColorColoredNoTransparency();
    background.setAlphaF(1);
    // White on a dark ground or black on a light one is the starting colour; the quiet colour
    // takes the result at alpha 150 of 255, about 59 percent.
    const QColor text = QXColorContrast::readableOn(
        QXColor::isColorDark(background) ? QColor(Qt::white) : QColor(Qt::black), background);
    // Shortcut texts and dimmed items stay readable, only quieter.
    const QColor quiet
        = QXColorContrast::readableOn(QColor(text.red(), text.green(), text.blue(), 150), background, 4.5);
    const QColor tint = QXColor::tintColor();
    QPalette colours = menu->palette();
    // Both groups get the same colours, so the menu looks alike whether or not its window is
    // active.
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive }) {
        colours.setColor(group, QPalette::Window, background);
        colours.setColor(group, QPalette::Base, background);
        colours.setColor(group, QPalette::Button, background);
        colours.setColor(group, QPalette::WindowText, text);
        colours.setColor(group, QPalette::Text, text);
        colours.setColor(group, QPalette::ButtonText, text);
        colours.setColor(group, QPalette::Highlight, tint);
        colours.setColor(group, QPalette::HighlightedText, QXColorContrast::readableOn(Qt::white, tint, 3.0));
        colours.setColor(group, QPalette::PlaceholderText, quiet);
    }
    colours.setColor(QPalette::Disabled, QPalette::Window, background);
    colours.setColor(QPalette::Disabled, QPalette::Base, background);
    colours.setColor(QPalette::Disabled, QPalette::Button, background);
    for (const QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        colours.setColor(QPalette::Disabled, role, quiet);
    // Submenus are windows of their own: the palette does not reach them by itself.
    menu->setPalette(colours);
    // findChildren searches recursively, so submenus of submenus are reached too.
    for (QMenu* submenu : menu->findChildren<QMenu*>())
        submenu->setPalette(colours);
}
