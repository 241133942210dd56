#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

class QMenu;
class QWidget;

namespace platform {

// The program's face in the desktop's panel: an icon image, a tool tip, an optional text label and
// the clicks on it. Where no panel host is there to show an item, the implementation shows the
// content widget itself in a window of its own, and clicks reach that widget directly. Main
// thread only.
class StatusItem : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The pictures of the item, one per height a panel may give it (the host takes the one that
    // fits its slot best). Implementations publish only pictures that differ from those shown.
    virtual void setIcon(const QList<QImage>& images) = 0;
    virtual void setToolTip(const QString& title, const QString& text) = 0;
    // A text beside the icon, for hosts that show one.
    virtual void setTitle(const QString& title) = 0;
    // The menu a panel host shows for the item (not owned; may be null).
    virtual void setMenu(QMenu* menu) = 0;
    // The widget shown when no host shows the item (not owned; may be null).
    virtual void setContentWidget(QWidget* widget) = 0;
    // Whether a panel host shows the item (otherwise the content widget is shown by us).
    virtual bool isInPanel() const = 0;
    // Where the item is on the screen, for placing a window under it: in a panel the point of the
    // last click as a 1 by 1 rectangle, or before any click the place where the panel keeps its
    // tray items; the content widget's window in our own window. Null when none is known.
    virtual QRect itemFrame() const = 0;

signals:
    void activated(const QPoint& screenPoint);
    void secondaryActivated(const QPoint& screenPoint);
    void contextMenuRequested(const QPoint& screenPoint);
    void placementChanged(bool inPanel);
};

} // namespace platform
