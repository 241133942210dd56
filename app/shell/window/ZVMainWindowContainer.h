#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

// One panel of the main window (world clocks, map, calendar, planner ...). The panels belong to
// the features that draw them; the window only builds them when their layout is shown and
// releases them a while after it is given up. Until a feature registers its own container the
// window holds an empty placeholder in its place.
class ZVMainWindowContainer : public QWidget {
    Q_OBJECT
public:
    enum class Kind {
        WorldClocks,
        Map,
        Calendar,
        UpNextEvent,
        CurrentEvent,
        AddCity,
        MeetingPlanner,
        GoToDate,
    };
    static constexpr int kKindCount = 8;

    explicit ZVMainWindowContainer(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    // Builds the panel's content; called once each time its layout is shown.
    virtual void initCustomControl() { m_isInitCompleted = true; }
    // Gives up the content; the container itself is deleted right after.
    virtual void removeCustomControl() { m_isInitCompleted = false; }
    // A panel-visibility setting changed; the container reads what it needs from the models.
    virtual void updateVisibilityState() { }
    virtual bool isInitCompleted() const { return m_isInitCompleted; }
    // A panel asks for the height its content wants; an empty place asks for none.
    QSize sizeHint() const override { return QSize(0, 0); }
    // The large layout was built (true) or released (false); the map follows it.
    virtual void setIsLargeContainerVisible(bool visible) { m_isLargeContainerVisible = visible; }
    bool isLargeContainerVisible() const { return m_isLargeContainerVisible; }
    // The map draws only its background when the large layout leaves it little room.
    virtual void setIsInBackgroundModeOnly(bool on) { m_isInBackgroundModeOnly = on; }
    bool isInBackgroundModeOnly() const { return m_isInBackgroundModeOnly; }
    // Delete-city mode and the compact list's row limit ("zvMaxWorldClocksDisplay"), for the
    // world-clock containers.
    virtual void setIsDeleteCityModeVisible(bool) { }
    virtual void setWorldClocksMaxDisplayMode(qint64) { }
    // The large-window layout, told when the container's own size needs change.
    void setDelegateResponsiveController(QObject* controller) { m_delegate = controller; }
    QObject* delegateResponsiveController() const { return m_delegate; }

    // Where containers of a kind come from. A feature replaces the placeholder by installing its
    // own factory before the window is built; an empty function restores the placeholder.
    using Factory = std::function<ZVMainWindowContainer*(bool large, QWidget* parent)>;
    static void setFactory(Kind kind, Factory factory);
    static ZVMainWindowContainer* create(Kind kind, bool large, QWidget* parent);

protected:
    bool m_isInitCompleted = false;
    bool m_isLargeContainerVisible = false;
    bool m_isInBackgroundModeOnly = false;

private:
    Kind m_kind;
    QPointer<QObject> m_delegate;
};
