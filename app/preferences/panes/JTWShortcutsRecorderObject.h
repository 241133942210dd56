#pragma once

#include "platform/ui/hotkey/ShortcutRecorder.h"

#include <QObject>
#include <QPointer>

// The settings pane's side of the global hot key: shows the stored combination in the recorder
// control, stores what the user records under "hotKeyCombined" and registers it at once.
class JTWShortcutsRecorderObject : public QObject {
    Q_OBJECT
public:
    explicit JTWShortcutsRecorderObject(platform::ShortcutRecorder* recorder, QObject* parent = nullptr);
    ~JTWShortcutsRecorderObject() override;

    platform::ShortcutRecorder* theGlobalKeyRecorderCombined() const { return m_recorder; }
    // Follows settings merged in from elsewhere, then shows and registers the stored combination.
    void initShorcutsObject();
    void hotKeyRegisterUpdate();
    void readShorcutRecorderStatusFromPreferences();
    void registerActionKey();
    // The recorder's end of recording: store (a cleared control removes the key), then register.
    void recordingEnded(const QVariantMap& value);

private:
    QPointer<platform::ShortcutRecorder> m_recorder;
    bool m_observing = false;
};
