#pragma once

#include "app/clockfaces/led/ZVComplicationLed.h"
#include "app/clockfaces/miniicons/QXMiniComplicationContainerView.h"
#include "app/interfacekit/views/QXInnerContainerForPaddingView.h"
#include "app/interfacekit/views/QXViewLightPlus.h"

#include <QPointer>
#include <QVariantMap>
#include <memory>

class QXViewLight;
class ZVClockUnitComplicationsManager;
namespace platform {
class LayoutConstraint;
}

// One world clock as a card of a list that stacks its clocks side by side. The row draws nothing:
// it builds a fixed tree of containers sized from the city-name height h, decides which of them
// show for the slot settings and delete-city mode, and lets its placer fill them.
class ZVClockUnitViewHorizontal : public QXViewLightPlus {
    Q_OBJECT
    Q_PROPERTY(QVariantMap complicationDictionary READ complicationDictionary WRITE setComplicationDictionary)
    Q_PROPERTY(bool isActiveVisible READ isActiveVisible WRITE setIsActiveVisible)
    Q_PROPERTY(bool isDeleteCityModeVisible READ isDeleteCityModeVisible WRITE setIsDeleteCityModeVisible)
public:
    explicit ZVClockUnitViewHorizontal(QWidget* parent = nullptr);
    ~ZVClockUnitViewHorizontal() override;

    // Schedules the build on a later turn of the main queue.
    void initCustomControl();
    // Builds at once (what the scheduled block runs).
    void buildNow();
    Q_INVOKABLE void removeCustomControl();

    QString bundleIdentifier() const { return m_bundleIdentifier; }
    void setBundleIdentifier(const QString& identifier);
    bool isActiveVisible() const { return m_isActiveVisible; }
    void setIsActiveVisible(bool visible);
    QVariantMap complicationDictionary() const { return m_complicationDictionary; }
    void setComplicationDictionary(const QVariantMap& dictionary);
    bool isDeleteCityModeVisible() const { return m_isDeleteCityModeVisible; }
    void setIsDeleteCityModeVisible(bool visible);
    void qxUINeedRefreshDueToDynamicFont() override;

    bool isInitCompleted() const { return m_isInitCompleted; }
    bool isDigital() const { return m_isDigital; }
    bool isLedComp() const { return m_isLedComp; }
    bool isLeftComp() const { return m_isLeftComp; }
    bool isRightComp() const { return m_isRightComp; }
    float animDuration() const { return m_animDuration; }
    float animDurationDelete() const { return m_animDurationDelete; }
    float cityHeight() const;
    ZVClockUnitComplicationsManager* complicationsManager() const { return m_manager.get(); }

    // The containers, for the list and for tests that check where each one sits.
    QXViewLight* cardView() const;
    QXViewLight* topInnerContainerView() const { return m_top; }
    QXViewLight* middleInnerContainerView() const { return m_middle; }
    QXViewLight* bottomInnerContainerView() const { return m_bottom; }
    QXViewLight* analogContainerView() const { return m_analog; }
    QXViewLight* wideDigitalContainerView() const { return m_wideDigital; }
    QXViewLight* digitalContainerView() const { return m_digital; }
    QXViewLight* rightComplicationContainerView() const { return m_topRight; }
    QXViewLight* bottomComplicationContainerView() const { return m_bottomRight; }
    QXViewLight* cityContainerView() const { return m_city; }
    QXViewLight* leftComplicationContainerView() const { return m_bottomLeft; }
    QXViewLight* deleteContainerView() const { return m_delete; }
    QXViewLight* selectionContainerView() const { return m_selection; }
    QXMiniComplicationContainerView* miniComplicationContainerView() const { return m_icons; }

    // Accessibility.
    QString accessibilityLabelText() const;
    QString accessibilityHelpText() const;
    bool accessibilityPerformPress();

    // Tests: the slot-status change and the delete-mode change normally start on a later turn.
    static void setRunsChangesAtOnceForTesting(bool atOnce);

private:
    void attachPlacer();
    void updateSlotStatus();
    void applySlotStatus();
    void applyDeleteMode(float duration);
    void later(std::function<void()> task);

    QString m_bundleIdentifier;
    QVariantMap m_complicationDictionary;
    bool m_isActiveVisible = false;
    bool m_isDeleteCityModeVisible = false;
    bool m_isInitCompleted = false;
    bool m_isDigital = true;
    bool m_isLedComp = false;
    bool m_isLeftComp = true;
    bool m_isRightComp = true;
    float m_animDuration = -1;
    float m_animDurationDelete = -1;
    bool m_isBuilt = false;

    std::unique_ptr<ZVClockUnitComplicationsManager> m_manager;
    QPointer<QXInnerContainerForPaddingView> m_card;
    QPointer<QXViewLight> m_top, m_middle, m_bottom, m_analog, m_wideDigital, m_digital, m_topRight,
        m_bottomRight, m_city, m_bottomLeft, m_delete, m_selection;
    QPointer<QXMiniComplicationContainerView> m_icons;
    QPointer<ZVComplicationSelection> m_selectionComplication;

    using C = platform::LayoutConstraint;
    QPointer<C> m_digitalToTrailing, m_ledTrailing, m_digitalToLeading, m_digitalToCenter, m_digitalToOut,
        m_topCompToCenter, m_topCompToOutTop, m_topCompToOutBottom, m_topCity, m_cityHeight,
        m_bottomCompToCity, m_bottomCompToContainer, m_deleteLeading, m_deleteWidth, m_deleteHeight;
};
