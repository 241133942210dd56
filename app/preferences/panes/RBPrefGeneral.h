#pragma once

#include "app/preferences/RBPrefViewGeneric.h"
#include "app/preferences/panes/RBPrefControls.h"

class JTWShortcutsRecorderObject;
namespace platform {
class ShortcutRecorder;
}

// The General pane: how the main window shows, start at login, how many clocks the window and
// the meeting planner show, and the global hot key.
class RBPrefGeneral : public RBPrefViewGeneric {
    Q_OBJECT
    Q_PROPERTY(qint64 detachWindowState READ detachWindowState WRITE setDetachWindowState)
public:
    explicit RBPrefGeneral(QWidget* parent = nullptr);
    ~RBPrefGeneral() override;

    void attachModelToView() override;
    void removeCustomControl() override;

    qint64 detachWindowState() const { return m_detachWindowState; }
    void setDetachWindowState(qint64 value);

    RBPrefCheckBox* buttonVisibleInAllSpace = nullptr;
    RBPrefCheckBox* btnVisibleAtLaunch = nullptr;
    RBPrefCheckBox* btnIsOpenAtLogin = nullptr;
    RBPrefPopUp* buttonDetachWindow = nullptr;
    RBPrefPopUp* btnMaxWorldClocksDisplay = nullptr;
    RBPrefPopUp* btnMaxWorldClocksDisplay2 = nullptr;
    platform::ShortcutRecorder* shortcutsRecorder = nullptr;
    JTWShortcutsRecorderObject* shortcutsRecorderObject = nullptr;

private:
    QList<RBPrefBinding> bindings() const;
    qint64 m_detachWindowState = 0;
};
