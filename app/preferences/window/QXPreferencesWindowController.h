#pragma once

#include "app/interfacekit/menus/QXToolBar.h"

#include <QObject>
#include <QPointer>

#include "app/preferences/PaneEntry.h"
#include "app/preferences/window/QXPrefWindowBS.h"

class QAbstractButton;
class QVBoxLayout;
class RBPrefViewGeneric;

// Builds the settings window, its tool bar and panes, switches panes and sizes the window to the
// shown pane, keeping its top-left corner where it was.
class QXPreferencesWindowController : public QObject, public QXToolBarDelegate {
    Q_OBJECT
public:
    explicit QXPreferencesWindowController(QObject* parent = nullptr);
    ~QXPreferencesWindowController() override;

    QXPrefWindowBS* window() const { return m_window; }
    void windowDidLoad();
    void initPreferenceObject() { initPreferencesViewArray(); }
    void initPreferencesViewArray();
    void addToolBarItemForViewWithModel(const QString& title, RBPrefViewGeneric* view, QObject* model);
    QStringList toolbarSelectableItemIdentifiers() const;
    void actionToolBarItemSelected(QXButton* item);
    void setTabPosition(int index);
    void changeActiveViewAsPerTabPosition(int index);
    int tabPosition() const { return m_tabPosition; }
    void showPreferences() { setTabPosition(0); }
    void iPhoneiPad();
    void cancel();
    void removeCustomControl();
    // Fits the tool bar to its titles' font: item width, height, and the window's least width.
    void fitToolBar();
    void toolbarSelectionDidChange() override;

    // Where the backup/restore pane and the quotes import come from.
    static RBPrefViewGeneric* makeBackupRestoreView();
    static RBPrefViewGeneric* makeQuotesImportView();

    QList<PaneEntry> preferencesViewArray;
    QPointer<QXToolBar> toolBar;
    QPointer<RBPrefViewGeneric> generalView, clockView, worldClockView, calendarView, takeABreakView,
        backupRestoreView, accessibilityView, widgetView;
    QPointer<QAbstractButton> btniPhone;

private:
    QPointer<QXPrefWindowBS> m_window;
    QPointer<QWidget> m_content;
    QVBoxLayout* m_contentLayout = nullptr;
    int m_tabPosition = -1;
};
