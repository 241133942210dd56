#pragma once

#include <QAccessible>
#include <QRectF>

class QPainter;

// The cell of the kit's search fields: drawn as the desktop draws a line edit's frame, and read
// to accessibility as a text field.
class QXSearchFieldCell {
public:
    static QAccessible::Role accessibilityRole() { return QAccessible::EditableText; }
    static QAccessible::Role accessibilitySubrole() { return QAccessible::EditableText; }
    static void drawWithFrame(QPainter& painter, const QRectF& frame, bool dark);
};
