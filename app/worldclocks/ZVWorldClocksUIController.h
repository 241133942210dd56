#pragma once

#include "app/worldclocks/ZVClockCombinedCommonContentView.h"
#include "app/worldclocks/ZVClockCombinedScrollView.h"
#include "app/worldclocks/worldClockViewsProtocol.h"

#include <QObject>
#include <QPointer>

class ZVClockCombinedCommonContentView;
class ZVClockCombinedScrollView;
namespace platform {
class LayoutConstraint;
class View;
} // namespace platform

// Builds the view side of one list of rows in its owner's container: the list scroll view and,
// as its document, the stack of rows or (mini mode) the grid. It passes the owner's commands down
// and every report of the list up to its delegate, unchanged. Main thread.
class ZVWorldClocksUIController : public QObject, public worldClockViewsProtocol {
    Q_OBJECT
public:
    // Row extents the stack is given: side-by-side cards and stacked rows.
    static constexpr double horizontalRowWidth = 154;
    static constexpr double verticalRowHeight = 182;

    explicit ZVWorldClocksUIController(QObject* parent = nullptr);
    ~ZVWorldClocksUIController() override;

    void initCustomControlInContainerIsHorizontalStackingIsMiniMode(
        platform::View* container, bool horizontal, bool miniMode);
    // Puts the scroll view into the container once the owner's container is ready.
    void initCompleted();
    void removeCustomControl();

    // Commands.
    void addUnitViewWithBundleIdentifier(const ViewIdentifierDico& dico);
    void addUnitViewsForWithArray(const QList<ViewIdentifierDico>& dicos);
    void removeUnitViewWithBundleIdentifier(const QString& identifier);
    void removeUnitViewsForWithArray(const QStringList& identifiers);
    void modifyViewsWithAddAndRemoveWithOrderIsAnimated(const QList<ViewIdentifierDico>& additions,
        const QStringList& removals, const QStringList& order, bool animated);
    void reorderUnitViewsWithExternalNewOrder(const QStringList& order);
    void selectAllViews();

    // Settings, passed down.
    bool isActiveVisible() const { return m_isActiveVisible; }
    void setIsActiveVisible(bool visible);
    bool isViewSelectable() const { return m_isViewSelectable; }
    void setIsViewSelectable(bool selectable);
    bool isSwipeActive() const { return m_isSwipeActive; }
    void setIsSwipeActive(bool active);
    bool isSwipeInverted() const { return m_isSwipeInverted; }
    void setIsSwipeInverted(bool inverted);
    bool isOnlyFirstRowVisible() const { return m_isOnlyFirstRowVisible; }
    void setIsOnlyFirstRowVisible(bool only);
    qint64 maxVisibleViews() const { return m_maxVisibleViews; }
    void setMaxVisibleViews(qint64 count);
    bool isStackingHorizontal() const { return m_isStackingHorizontal; }
    void setIsStackingHorizontal(bool horizontal) { m_isStackingHorizontal = horizontal; }
    worldClockViewsProtocol* delegate() const { return m_delegate; }
    void setDelegate(worldClockViewsProtocol* delegate) { m_delegate = delegate; }

    // Queries.
    ZVClockCombinedCommonContentView* contentView() const { return m_combinedContentView; }
    ZVClockCombinedScrollView* scrollView() const { return m_scrollView; }
    platform::View* containerView() const { return m_containerView; }
    platform::View* dynamicHeightViewReference() const;
    platform::LayoutConstraint* dynamicHeightViewConstraint() const;
    qint64 numberOfViewsPerRow() const;

    // worldClockViewsProtocol: each report goes to the delegate as it came.
    void startPrimarySelection() override;
    void primarySelectionViewDidChangeWith(platform::View* view, const QString& identifier) override;
    void secondarySelectionViewDidChangeWith(platform::View* view, const QString& identifier) override;
    void doublePrimarySelectionViewDidChangeWith(platform::View* view, const QString& identifier) override;
    void viewWithIdentifierDidRemove(platform::View* view, const QString& identifier) override;
    void viewWithIdentifierDidAdd(platform::View* view, const QString& identifier) override;
    void viewWithIdentifierDidOrder(platform::View* view, const QString& identifier) override;
    void viewOrderDidUpdate(const QStringList& order) override;
    void viewDidReceiveDoubleTapViewDidChangeWith(platform::View* view, const QString& identifier) override;
    void viewSwipeDidStart() override;
    void viewSwipeWithIncrementOf(float increment) override;
    void viewSwipeDidEnd() override;
    void viewDragDidStart() override;
    void viewDragDidEnd() override;

private:
    QPointer<ZVClockCombinedScrollView> m_scrollView;
    QPointer<ZVClockCombinedCommonContentView> m_combinedContentView;
    QPointer<platform::View> m_containerView;
    bool m_isStackingHorizontal = false;
    bool m_isActiveVisible = false;
    bool m_isViewSelectable = true;
    bool m_isSwipeActive = true;
    bool m_isSwipeInverted = false;
    bool m_isOnlyFirstRowVisible = false;
    worldClockViewsProtocol* m_delegate = nullptr;
    qint64 m_maxVisibleViews = 0;
};
