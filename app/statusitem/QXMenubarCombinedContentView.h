#pragma once

#include "app/interfacekit/views/QXViewLight.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <functional>

class ZVSICommonItem;

// The row of module views, side by side from the leading edge with a fixed gap, exactly as wide as
// its modules. It adds and removes modules, lets the user reorder them by dragging while Shift is
// held (the dragged module follows the pointer and the others make room), and reports the new
// order. Modules are placed by their frames. While the row is on screen those changes animate:
// the modules glide to their new places from where they were on screen, an added module fades
// in, a removed one sinks out of the row as it fades, and a dropped module glides into its slot
// before the new order is reported.
class QXMenubarCombinedContentView : public QXViewLight {
    Q_OBJECT
public:
    explicit QXMenubarCombinedContentView(QWidget* parent = nullptr);
    ~QXMenubarCombinedContentView() override;

    static constexpr double addDuration = 0.25;
    static constexpr double removeDuration = 0.25;
    static constexpr double reorderDuration = 0.15;

    float distanceBetweenItems() const { return m_distanceBetweenItems; }
    const QStringList& unitViewsOrder() const { return m_unitViewsOrder; }
    ZVSICommonItem* unitView(const QString& identifier) const { return m_unitViews.value(identifier); }

    // Adds a module at the leading end (the row takes ownership); nothing when the view or the
    // identifier is already in the row.
    void addViewForBundleIdentifierIsAnimated(ZVSICommonItem* view, const QString& identifier, bool animated);
    // Removes and destroys the module; nothing for an identifier without a module.
    void removeViewForIdentifierIsAnimated(const QString& identifier, bool animated);
    void removeCustomControl();

    // The leading offset of a module: the widths and gaps of the modules before it (the whole row
    // for an identifier not in it).
    double distanceToTopInContainerForBundleIdentifier(const QString& identifier) const;
    double totalWidthViews() const;
    // The slot a dragged module with leading offset `offset` takes.
    int currentDraggedViewOrder(double offset) const;
    // The module under a point of the row (view coordinates), or an empty string.
    QString bundleIdentifierAtPoint(const QPointF& point) const;

    // The reorder drag, with points in the row's coordinates.
    // A drag starts only over a module, and not while an earlier change still animates.
    bool qxDragStart(const QPointF& point);
    void qxDraggingTo(const QPointF& point);
    void qxDragEnd();
    // A drag is under way: from its start until the dropped module is in its slot.
    bool isDragging() const { return !m_draggingIdentifier.isEmpty(); }
    // Some module is still moving, fading in or leaving.
    bool isAnimating() const { return m_animationsRunning > 0; }

    QString accessibilityLabel() const;
    // The modules drawn through their common pass and composited at their places.
    QImage renderRow(qreal scale) const;

signals:
    // After a completed reorder: the identifiers from the trailing to the leading end.
    void viewOrderDidUpdate(const QStringList& order);
    void viewWithIdentifierDidRemove(const QString& identifier);
    void contentDidChange();
    void rowSizeDidChange();

private:
    // Gives the row its width and every module its place: at once, or over `duration` seconds
    // when the row is on screen, with `alongside` changes animated in the same group.
    void placeModules(double duration = 0, const std::function<void()>& alongside = {});
    void animationDidEnd();
    // Deletes the removed modules still sinking out of the row.
    void dropLeavingModules();
    bool isDraggedModule(const QString& identifier) const;
    double moduleWidth(const QString& identifier) const;
    double xForOffset(double offset, double width) const;
    // Where a module of `width` starts in the row: at the drag position while it is dragged.
    double moduleX(const QString& identifier, double width) const;

    QHash<QString, QPointer<ZVSICommonItem>> m_unitViews;
    QStringList m_unitViewsOrder;
    float m_distanceBetweenItems = 0;
    QString m_draggingIdentifier;
    bool m_isPointerDown = false;
    int m_animationsRunning = 0;
    QList<QPointer<ZVSICommonItem>> m_leaving;
    QPointF m_dragPointOrigin;
    double m_dragAnchorAtStart = 0;
    double m_dragOffset = 0;
    int m_dragOrderOrigin = 0;
};
