#pragma once

#include "app/interfacekit/menus/QXToolBar.h"
#include "app/popups/QXPopUpHostedContent.h"
#include "app/preferences/PaneEntry.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

class QWidget;
class QXBCLabel;
class QXCancelButton;
class QXWClocksPreferencesView;

// The settings of one world clock, shown in the pop-up next to its row: a row of six tabs
// (General, Business Hour, Days Off, Time Format, Notes, Mars) over the tab shown. A clock on
// Earth has no Mars tab, one on Mars no Days Off tab. The tab shown last is remembered for the
// next opening, whichever clock it is. The edited clock is set before the controller is made.
class QXWClocksPreferencesViewController : public QObject,
                                           public QXPopUpHostedContent,
                                           public QXToolBarDelegate {
    Q_OBJECT
    Q_PROPERTY(qint64 lastOpenTab READ lastOpenTab WRITE setLastOpenTab)
    Q_PROPERTY(qint64 windowColor READ windowColor WRITE setWindowColor)
public:
    enum Tab { General = 0, BusinessHour = 1, DaysOff = 2, TimeFormat = 3, Notes = 4, Mars = 5 };
    static constexpr QSize preferredSize { 470, 420 };

    QXWClocksPreferencesViewController();
    ~QXWClocksPreferencesViewController() override;

    // Hands the pop-up panel this view for every clock's settings.
    static void registerAsWorldClockPopUp();

    platform::View* view() const override;
    void removeCustomControl() override;

    void viewDidLoad();
    void initPreferencesViewArray();
    void addToolBarItemForViewWithModel(const QString& title, RBPrefViewGeneric* view, QObject* model);
    void adpatToolBarPerWoldClockType();
    void toolbarSelectionDidChange() override;
    void changeActiveViewAsPerTabPosition(qint64 index);
    qint64 lastOpenTab() const { return m_lastOpenTab; }
    void setLastOpenTab(qint64 index);
    qint64 windowColor() const { return m_windowColor; }
    void setWindowColor(qint64 value);
    void closePreferences();
    void cleanController();
    // What the desktop's own controls inside the pop-up (the tab titles, the business-hours
    // captions) draw their text with: the window colour's label colours.
    void applyWindowColorPalette();
    void fitToolBarHeight();

    const QList<PaneEntry>& preferencesViewArray() const { return m_entries; }
    QXToolBar* toolbar() const { return m_toolbar; }
    QXBCLabel* cityLabel() const { return m_cityLabel; }
    QWidget* containerView() const { return m_containerView; }
    QXCancelButton* btnDone() const { return m_btnDone; }
    RBPrefViewGeneric* tabView(Tab tab) const;
    // The tab whose view the container shows, -1 when none.
    qint64 shownTab() const;

private:
    QPointer<QXWClocksPreferencesView> m_view;
    QXToolBar* m_toolbar = nullptr;
    QXBCLabel* m_cityLabel = nullptr;
    QWidget* m_containerView = nullptr;
    QXCancelButton* m_btnDone = nullptr;
    QList<PaneEntry> m_entries;
    qint64 m_lastOpenTab = 0;
    qint64 m_windowColor = -1; // none applied yet: the first bound value always applies
    bool m_cleaned = false;
};
