#pragma once

#include "app/worldclocks/QXWorldClocksLargeContainerView.h"
#include "platform/ui/WindowNotices.h"

#include <QMetaObject>
#include <QPointer>

// The world clocks of the compact layout: the same list life as the large container, with the
// rows stacked one above the other. It limits how many rows show, and holds or animates its own
// height when the list grows or shrinks, when the add-city panel opens (the list folds away),
// while other panels animate and when the window changes between full screen, the menu-bar look
// and a plain window. Main thread.
class QXWorldClocksCompactContainerView : public QXWorldClocksLargeContainerView {
    Q_OBJECT
public:
    // Notices the window posts around full screen and live resizing.
    static constexpr const char* windowWillExitFullScreenNotice = platform::windownotice::willExitFullScreen;
    static constexpr const char* windowDidExitFullScreenNotice = platform::windownotice::didExitFullScreen;
    static constexpr const char* windowDidEndLiveResizeNotice = platform::windownotice::didEndLiveResize;
    static constexpr const char* windowDidMenuBarOpenNotice = "ZVWindowDidMenuBarOpen";
    static constexpr double resizeDuration = 0.25;

    explicit QXWorldClocksCompactContainerView(QWidget* parent = nullptr);
    ~QXWorldClocksCompactContainerView() override;

    void initCustomControlCompleted() override;
    void removeCustomControl() override;
    // What the list wants, or, while the add-city panel folds it away or it unfolds again, the
    // animated height (for a container placed by its frame, which cannot hold a height itself).
    double wantedHeight() const override;
    bool isFolded() const { return m_isFolded; }

    // Rows shown at most for a setting value (0 all, 1..5 four to twelve, 6 one); nullopt above 6.
    static std::optional<qint64> maxRowsForDisplayMode(quint64 mode);
    qint64 worldClocksMaxDisplayMode() const { return m_worldClocksMaxDisplayMode; }
    void setWorldClocksMaxDisplayMode(qint64 mode);
    qint64 maxVisibleViews() const { return m_maxVisibleViews; }
    void setMaxVisibleViews(qint64 count);
    bool isOnlyFirstRowVisible() const { return m_isOnlyFirstRowVisible; }
    void setIsOnlyFirstRowVisible(bool only);
    bool isAddCityPanelVisible() const { return m_isAddCityPanelVisible; }
    void setIsAddCityPanelVisible(bool visible) { m_isAddCityPanelVisible = visible; }
    void setIsMiniMode(bool miniMode) { m_isMiniMode = miniMode; }
    bool isMiniMode() const { return m_isMiniMode; }

    // The height the list of rows asks for, bound to the list's wanted-height constraint.
    double dynamicHeightViewReferenceConstant() const { return m_dynamicHeightViewReferenceConstant; }
    void setDynamicHeightViewReferenceConstant(double constant);

    // Height logic.
    void addCityPanelChanging();
    void resizeMainThreadView();
    void activateDynamicHeightConstraint();
    void deActivateDynamicHeightConstraint();
    bool isResizeOnGoing() const { return m_isResizeOnGoing; }
    bool requestResizingWhileOnGoing() const { return m_requestResizingWhileOnGoing; }
    int resizeAnimationsStarted() const { return m_resizeAnimationsStarted; }
    platform::LayoutConstraint* worldClocksCompactContainerViewHeightConstraint() const
    {
        return m_fixedHeight;
    }
    platform::LayoutConstraint* worldClocksCompactContainerViewHeightConstraintDynamic() const
    {
        return m_dynamicHeight;
    }

protected:
    bool isHorizontalStacking() const override { return false; }
    bool isMiniModeList() const override { return m_isMiniMode; }

private:
    bool isWindowFullScreenNow() const;
    double currentHeight() const { return layoutGeometry().height(); }
    void layOutWindow();

    QPointer<platform::LayoutConstraint> m_fixedHeight;
    QPointer<platform::LayoutConstraint> m_dynamicHeight;
    QPointer<platform::LayoutConstraint> m_followsList;
    QMetaObject::Connection m_binding;
    double m_dynamicHeightViewReferenceConstant = 0;
    qint64 m_worldClocksMaxDisplayMode = 0;
    qint64 m_maxVisibleViews = 1000;
    bool m_isMiniMode = false;
    bool m_isOnlyFirstRowVisible = false;
    bool m_isAddCityPanelVisible = false;
    bool m_isResizeOnGoing = false;
    bool m_isFolded = false;
    bool m_isUnfolding = false;
    bool m_requestResizingWhileOnGoing = false;
    int m_resizeAnimationsStarted = 0;
};
