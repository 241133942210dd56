#pragma once

#include "app/interfacekit/views/QXViewLight.h"
#include "app/statusitem/ViewIdentifierDico.h"

#include <QList>

class QXMenubarCombinedContentView;

// The status item's own content: the module row, the drawn highlight behind it, clicks (the
// item's action, or a Shift-drag that reorders the modules) and dropped text, which moves every
// clock to the date it names. It is what the strip window shows when no panel hosts the item.
class QXMenubarItemUIView : public QXViewLight {
    Q_OBJECT
public:
    explicit QXMenubarItemUIView(QWidget* parent = nullptr);

    QXMenubarCombinedContentView* combinedContentView() const { return m_row; }
    void addUnitViewsForWithArray(const QList<ViewIdentifierDico>& records);
    void addUnitViewWithBundleIdentifier(const ViewIdentifierDico& record);
    void removeUnitViewWithBundleIdentifier(const QString& identifier);
    ZVSICommonItem* viewForIdentifier(const QString& identifier) const;
    void removeCustomControl();

    bool isStatusItemHighlighted() const { return m_isStatusItemHighlighted; }
    void setIsStatusItemHighlighted(bool highlighted);
    bool isClickDown() const { return m_isClickDown; }
    bool isReordering() const { return m_isReordering; }
    QString accessibilityLabel() const;

    // Whether the modifiers are Shift alone.
    static bool isShiftAlone(Qt::KeyboardModifiers modifiers);
    // Runs the item's action (a click).
    void openItemMenu();

signals:
    // The item's action: a click on the item.
    void action();
    // A right click: the item's menu, at a point of the screen.
    void menuRequested(const QPoint& screenPoint);
    // The mouse-up of a click that was not a reorder.
    void clickUp();
    // The user reordered the modules (identifiers from the trailing to the leading end).
    void viewOrderDidUpdate(const QStringList& order);

protected:
    bool event(QEvent* event) override;
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void followRowSize();
    QPointF rowPoint(const QPointF& widgetPoint) const;

    QXMenubarCombinedContentView* m_row;
    bool m_isReordering = false;
    bool m_isClickDown = false;
    bool m_isStatusItemHighlighted = false;
};
