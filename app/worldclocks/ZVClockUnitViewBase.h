#pragma once

#include "app/clockfaces/led/ZVComplicationLed.h"
#include "app/clockfaces/miniicons/QXMiniComplicationContainerView.h"
#include "app/interfacekit/views/QXFocusRingView.h"
#include "app/interfacekit/views/QXInnerContainerForPaddingView.h"
#include "app/interfacekit/views/QXViewLightPlus.h"
#include "platform/ui/LayoutConstraint.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <functional>
#include <memory>

class QXViewLight;
class ZVClockUnitComplicationsManager;

// What every world-clock row shares, whatever its layout: the set-up the list drives (new, clock
// id, visibility, initCustomControl on a later turn, removeCustomControl before removal), the
// bindings to the slot settings and delete-city mode, the slot flags with their animation
// durations, the per-row placer and the accessibility answers. A row draws nothing itself: a
// subclass builds its containers and constraints and says how the slot flags move them.
class ZVClockUnitViewBase : public QXViewLightPlus {
    Q_OBJECT
    Q_PROPERTY(QString bundleIdentifier READ bundleIdentifier WRITE setBundleIdentifier)
    Q_PROPERTY(QVariantMap complicationDictionary READ complicationDictionary WRITE setComplicationDictionary)
    Q_PROPERTY(bool isActiveVisible READ isActiveVisible WRITE setIsActiveVisible)
    Q_PROPERTY(bool isDeleteCityModeVisible READ isDeleteCityModeVisible WRITE setIsDeleteCityModeVisible)
public:
    // The layout flags one slot dictionary gives.
    struct SlotFlags {
        bool isDigital = false;
        bool isLedComp = false; // top-right slot ("rightComplications")
        bool isLeftComp = false; // bottom-left slot ("leftComplications")
        bool isRightComp = false; // bottom-right slot ("bottomComplications")
    };
    static SlotFlags slotFlagsFor(const QVariantMap& dictionary);

    ~ZVClockUnitViewBase() override;

    // Schedules the build on a later turn of the main queue. A row of a list that lies outside
    // the list's visible part then waits until it comes into view.
    void initCustomControl();
    // Builds at once (what the scheduled block runs); a second call does nothing.
    void buildNow();
    // Builds a row that waits to come into view; does nothing for any other row.
    void buildIfWaiting();
    bool isWaitingToBeShown() const { return m_buildWaitsForView; }
    // Whether the add-city panel covers the row (one of the window's list): it is then out of the
    // focus chain and not read.
    bool isCoveredByAddCityPanel() const;
    // Gives back what a built row holds (its faces, containers and constraints) when it lies far
    // out of view; it builds again when it comes back. Answers whether anything was given back.
    bool releaseWhileOutOfView();
    Q_INVOKABLE virtual void removeCustomControl();

    QString bundleIdentifier() const { return m_bundleIdentifier; }
    void setBundleIdentifier(const QString& identifier);
    bool isActiveVisible() const { return m_isActiveVisible; }
    void setIsActiveVisible(bool visible);
    QVariantMap complicationDictionary() const { return m_complicationDictionary; }
    void setComplicationDictionary(const QVariantMap& dictionary);
    bool isDeleteCityModeVisible() const { return m_isDeleteCityModeVisible; }
    void setIsDeleteCityModeVisible(bool visible);
    void qxUINeedRefreshDueToDynamicFont() override;
    // Sets the city height h and every size that follows it, as a text-size change does.
    void applyCityHeight(float h);

    bool isInitCompleted() const { return m_isInitCompleted; }
    bool isDigital() const { return m_flags.isDigital; }
    bool isLedComp() const { return m_flags.isLedComp; }
    bool isLeftComp() const { return m_flags.isLeftComp; }
    bool isRightComp() const { return m_flags.isRightComp; }
    float animDuration() const { return m_animDuration; }
    float animDurationDelete() const { return m_animDurationDelete; }
    // The city-name height h every size of the row follows.
    float cityHeight() const;
    platform::LayoutConstraint* cityHeightConstraint() const { return m_cityHeight; }
    ZVClockUnitComplicationsManager* complicationsManager() const { return m_manager.get(); }

    // The containers every row has (the delete container is absent in mini mode).
    QXViewLight* analogContainerView() const { return m_analog; }
    QXViewLight* cityContainerView() const { return m_city; }
    QXViewLight* rightComplicationContainerView() const { return m_topRight; }
    QXViewLight* deleteContainerView() const { return m_delete; }
    QXViewLight* selectionContainerView() const { return m_selection; }
    QXMiniComplicationContainerView* miniComplicationContainerView() const { return m_icons; }
    ZVComplicationSelection* selectionComplication() const { return m_selectionComplication; }

    // Accessibility: one element with the button role, no children.
    QString accessibilityRoleDescription() const;
    QString accessibilityLabelText() const;
    QString accessibilityHelpText() const;
    QString accessibilityHintText() const { return accessibilityHelpText(); }
    // In delete-city mode asks for the clock's removal; answers NO either way.
    bool accessibilityPerformPress();
    bool accessibilityActivate() { return accessibilityPerformPress(); }
    // Asks the list's delegate for the clock's menu, as a right click on the row does.
    bool accessibilityPerformShowMenu();
    virtual bool acceptsFirstResponder() const { return true; }

    // The keyboard focus drawn over the row (null until the row is built).
    QXFocusRingView* focusRing() const { return m_focusRing; }

    // Tests and snapshots: the slot-status and delete-mode changes normally start on a later turn.
    static void setRunsChangesAtOnceForTesting(bool atOnce);

protected:
    ZVClockUnitViewBase(float initialCityHeight, QWidget* parent);
    void moveEvent(QMoveEvent* event) override;
    // Whether the row shows in its list's visible part; true for a row outside any list.
    bool isInListView() const;
    void updateCoveredState();

    // Creates the containers and their constraints; sets the shared container fields, the city
    // height constraint and, for rows with delete-city mode, the delete constraints.
    virtual void buildContainers() = 0;
    // The text-size hook of a built row, after the city height took the new value.
    virtual void cityHeightDidChange(float) { }
    virtual bool placerIsHorizontal() const { return true; }
    virtual void giveContainersToPlacer(ZVClockUnitComplicationsManager& placer) = 0;
    // After the placer got its id: the selection marker and the icon row follow it.
    virtual void placerDidAttach();
    // Moves the containers to the current slot flags (inside the animation).
    virtual void applySlotStatus() = 0;
    // Rows without delete-city mode neither bind it nor follow it.
    virtual bool hasDeleteMode() const { return true; }
    // Whether delete-city mode may show now (the settings preview never shows it).
    virtual bool deleteModeAllowed() const { return true; }
    // The views that fade out while the delete button shows.
    virtual QList<platform::View*> viewsHiddenInDeleteMode() const { return {}; }
    // Where the keyboard focus shows: along the row, or along the card of a card row.
    virtual platform::View* focusRingHost() { return this; }
    // Removes the subclass's own views at teardown, after the placer and the marker went.
    virtual void removeContainers() = 0;

    void later(std::function<void()> task);
    bool isAnimatedLayout() const { return m_isInitCompleted && m_animDuration > 0; }

    using Constraint = platform::LayoutConstraint;
    using Attribute = platform::LayoutAttribute;
    // An equality a.aa = b.ba × multiplier + constant.
    static Constraint* equal(platform::View* a, Attribute aa, platform::View* b, Attribute ba,
        double constant = 0, double multiplier = 1, bool active = true, float priority = 1000);
    static Constraint* sized(
        platform::View* a, Attribute aa, double constant, bool active = true, float priority = 1000);
    static void setOn(Constraint* constraint, bool on);
    // Turns every constraint that goes off off before any comes on, so that two placements of
    // one container are never required together.
    static void switchConstraints(const QList<std::pair<Constraint*, bool>>& states);
    // A container added under its parent; made without a parent so that adding it shows it (a
    // row is often built after it is on screen).
    template <typename T> static T* addContainer(platform::View* parent)
    {
        auto* view = new T;
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
        addToParent(parent, view);
        return view;
    }
    static void addToParent(platform::View* parent, platform::View* view);
    // The selection marker: a 2-point strip along the parent's leading edge (a row of a vertical
    // list) or along its bottom edge (a card).
    enum class StripEdge { Leading, Bottom };
    void addSelectionStrip(platform::View* parent, bool isLeftSide, StripEdge edge);
    // The city container across its parent's width, with the height constraint h that every
    // size of the row follows.
    void addCityContainer(platform::View* parent);
    // What the card rows share: a card 2 points inside the row's sides and as high as the row;
    // a top and a bottom strip 8 points inside the card's sides; a middle area across the card
    // holding the analog face (square) and the wide digital clock (as wide as the area), both
    // centred and as high as the area. The strips' heights and the vertical chain are the
    // caller's; the analog container is set here.
    void addCardContainers(QPointer<QXInnerContainerForPaddingView>& card, QPointer<QXViewLight>& top,
        QPointer<QXViewLight>& middle, QPointer<QXViewLight>& bottom, QPointer<QXViewLight>& wideDigital);

    QPointer<QXViewLight> m_analog, m_city, m_topRight, m_delete, m_selection;
    QPointer<QXMiniComplicationContainerView> m_icons;
    QPointer<ZVComplicationSelection> m_selectionComplication;
    QPointer<Constraint> m_cityHeight, m_deleteLeading, m_deleteWidth;

private:
    void attachPlacer();
    void updateSlotStatus();
    void applyDeleteMode(float duration);

    const float m_initialCityHeight;
    QString m_bundleIdentifier;
    QVariantMap m_complicationDictionary;
    bool m_isActiveVisible = false;
    bool m_isDeleteCityModeVisible = false;
    bool m_isInitCompleted = false;
    bool m_isBuilt = false;
    bool m_buildWaitsForView = false;
    SlotFlags m_flags;
    float m_animDuration = -1;
    float m_animDurationDelete = -1;
    std::unique_ptr<ZVClockUnitComplicationsManager> m_manager;
    QPointer<QXFocusRingView> m_focusRing;
};
