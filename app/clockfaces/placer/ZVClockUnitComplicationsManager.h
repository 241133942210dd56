#pragma once

#include "app/clockfaces/base/ZVClockHandOver.h"
#include "app/interfacekit/views/QXViewLight.h"

#include <QObject>
#include <QPointer>

// The placer of one world-clock row: fills the row's containers with the city name, the time text,
// the face and the corner complications the appearance settings ask for, replaces them in two
// passes when the settings change (new kinds at once, views no longer wanted after the row's
// animation), hands every view it places the row's clock (again whenever the world-clock model
// announces a change), passes the row's visibility down and empties the containers when the row
// goes.
class ZVClockUnitComplicationsManager : public QObject {
    Q_OBJECT
public:
    static constexpr const char* noneIdentifier = "com.complication.none";

    explicit ZVClockUnitComplicationsManager(QObject* parent = nullptr);

    bool isComplicationForHorizontalView() const { return m_isComplicationForHorizontalView; }
    void setIsComplicationForHorizontalView(bool value) { m_isComplicationForHorizontalView = value; }
    bool isDeallocating() const { return m_isDeallocating; }
    bool isActiveVisible() const { return m_isActiveVisible; }
    void setIsActiveVisible(bool visible);
    bool isInitCompleted() const { return m_isInitCompleted; }
    void setIsInitCompleted(bool value) { m_isInitCompleted = value; }

    QXViewLight* cityViewContainer() const { return m_cityViewContainer; }
    void setCityViewContainer(QXViewLight* view) { m_cityViewContainer = view; }
    QXViewLight* analogViewContainer() const { return m_analogViewContainer; }
    void setAnalogViewContainer(QXViewLight* view) { m_analogViewContainer = view; }
    QXViewLight* wideDigitalViewContainer() const { return m_wideDigitalViewContainer; }
    void setWideDigitalViewContainer(QXViewLight* view) { m_wideDigitalViewContainer = view; }
    QXViewLight* digitalViewContainer() const { return m_digitalViewContainer; }
    void setDigitalViewContainer(QXViewLight* view) { m_digitalViewContainer = view; }
    QXViewLight* bottomLeftComplicationContainer() const { return m_bottomLeftComplicationContainer; }
    void setBottomLeftComplicationContainer(QXViewLight* view) { m_bottomLeftComplicationContainer = view; }
    QXViewLight* topLeftComplicationContainer() const { return m_topLeftComplicationContainer; }
    void setTopLeftComplicationContainer(QXViewLight* view) { m_topLeftComplicationContainer = view; }
    QXViewLight* bottomRightComplicationContainer() const { return m_bottomRightComplicationContainer; }
    void setBottomRightComplicationContainer(QXViewLight* view) { m_bottomRightComplicationContainer = view; }
    QXViewLight* topRightComplicationContainer() const { return m_topRightComplicationContainer; }
    void setTopRightComplicationContainer(QXViewLight* view) { m_topRightComplicationContainer = view; }
    QXViewLight* deleteContainer() const { return m_deleteContainer; }
    void setDeleteContainer(QXViewLight* view) { m_deleteContainer = view; }

    QString bundleIdentifier() const { return m_handOver->bundleIdentifier(); }
    void setBundleIdentifier(const QString& identifier);
    // The row's clock, for the row's own views of it.
    ZVClockHandOver& clockHandOver() const { return *m_handOver; }
    void complicationsDidChange();
    void containersAnimDidComplete();
    void addDeleteButton();
    void removeDeleteButton();
    QString accessibilityLabel() const;
    QString accessibilityHelp() const;
    void removeCustomControl();

    // The slot identifier of a corner key; an absent or empty array counts as none.
    static QString identifierForKey(const QVariantMap& dictionary, const QString& key);
    void addSubViewInContainerIsContainerLeftSide(platform::View* view, QXViewLight* container, bool isLeft);
    void removeViewForContainer(QXViewLight* container);

private:
    void updateSlots(bool isFirstPass);
    void updateSlot(QXViewLight* container, const QString& identifier, bool isLeft, bool isFirstPass);
    static platform::View* firstView(QXViewLight* container);
    static QString labelOf(QXViewLight* container);

    bool m_isComplicationForHorizontalView = false;
    bool m_isDeallocating = false;
    bool m_isActiveVisible = false;
    bool m_isInitCompleted = false;
    QPointer<QXViewLight> m_cityViewContainer;
    QPointer<QXViewLight> m_analogViewContainer;
    QPointer<QXViewLight> m_wideDigitalViewContainer;
    QPointer<QXViewLight> m_digitalViewContainer;
    QPointer<QXViewLight> m_bottomLeftComplicationContainer;
    QPointer<QXViewLight> m_topLeftComplicationContainer;
    QPointer<QXViewLight> m_bottomRightComplicationContainer;
    QPointer<QXViewLight> m_topRightComplicationContainer;
    QPointer<QXViewLight> m_deleteContainer;
    // Made with the placer, so that it observes the model's announcements before any view it places.
    ZVClockHandOver* m_handOver;
};
