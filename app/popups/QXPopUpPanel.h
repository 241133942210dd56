#pragma once

#include "app/popups/QXFloatingPanelController.h"
#include "app/popups/QXPopUpHostedContent.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <memory>

// Keeps at most one pop-up open next to the view that asked for it: a world clock's settings or a
// day's events. Asking again from the same view closes it; asking from another view closes the
// open one and opens the new one. Main thread.
class QXPopUpPanel : public QObject {
    Q_OBJECT
public:
    enum StatusType { None = 0, Events = 1, WorldClock = 2 };

    static QXPopUpPanel& sharedInstance();
    // What pop-ups show; the least forms of this folder until a feature registers its own.
    static void setContentFactory(QXPopUpContentFactory factory);
    // Replaces only what a day's events show, leaving the world clock's content as it is.
    static void setEventsContentFactory(decltype(QXPopUpContentFactory::events) events);
    // Replaces only what a world clock's settings show.
    static void setWorldClockContentFactory(decltype(QXPopUpContentFactory::worldClock) worldClock);

    void popUpPanelForWorldClockWithIdentifierAtViewIsHorizontalStackingAtTab(
        const QString& identifier, platform::View* sender, bool horizontal, qint64 tab);
    void popUpPanelForWorldClockWithIdentifierAtViewIsHorizontalStacking(
        const QString& identifier, platform::View* sender, bool horizontal);
    void popUpPanelForEventsAtDateAtViewIsHorizontalStacking(
        const QVariantList& events, platform::Date day, QWidget* sender, bool horizontal);

    int panelControllerStatusType() const { return m_panelStatusType; }
    // Closes the open pop-up: at once when the flag is set, else fading out.
    void closePanelAnimated(bool immediately);
    void closePanelQuick() { closePanelAnimated(false); }
    // Closes an open events pop-up (the calendar moved to another date).
    void requestCloseFromDate();

    QXFloatingPanelController* panelController() const { return m_panelController.get(); }
    QXPopUpHostedContent* prefViewController() const { return m_prefViewController.get(); }

private:
    QXPopUpPanel();
    ~QXPopUpPanel() override;
    bool isWidgetHosted() const;
    // Closes an open pop-up; answers whether it belonged to `sender`.
    bool checkIfCloseForSenderView(QWidget* sender);
    void popUpPanelWithViewAtViewIsHorizontalStacking(platform::View* view, QWidget* sender, bool horizontal);

    int m_panelStatusType = None;
    std::unique_ptr<QXFloatingPanelController> m_panelController;
    std::unique_ptr<QXPopUpHostedContent> m_prefViewController;
    std::unique_ptr<QXPopUpHostedContent> m_eventsContent;
};
