#pragma once

#include <QFont>

class QWidget;

// The desktop's font at the interface text size and boldness, for windows of plain widgets
// (captions, check boxes, push buttons) that sit beside the kit's controls.
class QXDynamicWidgetFont {
public:
    static QFont font();
    // Gives the widget that font now and at every text-size change; its children inherit it, so
    // their texts grow and shrink with the kit's controls and their layouts make room.
    static void follow(QWidget* widget);
};
