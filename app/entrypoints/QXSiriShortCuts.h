#pragma once

#include "app/core/support/ZVSettingsKeys.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// Turns an incoming shortcut activity or intent into the program's own action: a notice, a flag
// of the menu model, the window colour or a reset of the meeting planner. Keeps the list of the
// voice shortcuts the user recorded. Main thread only.
class QXSiriShortCuts : public QObject {
    Q_OBJECT
public:
    static constexpr const char* shortcutPrefix = "com.korvane.zonaviaios.sirishortcut.";
    static constexpr const char* backgroundColorKey = ZVSettingsKeys::backgroundColor;
    static constexpr const char* didUpdateNotice = "QXSiriShortcutsDidUpdate";

    enum class Outcome {
        Handled, // the action ran
        Unknown, // no action for this type
        BadArguments, // the user information lacks what the action needs, or holds a wrong type
    };

    static QXSiriShortCuts& sharedInstance();
    static QStringList intentList();
    static bool ismacOSSiriShortCut(const QString& activityType);
    // Every type shortcutWithActivity handles.
    static QStringList knownActivityTypes();
    // Whether the activity opens a city's pop-up, which points at the city's row in the window.
    static bool opensCityPopUp(const QString& activityType);

    // Runs the action of the activity's type. Nothing changes unless the answer is Handled.
    Outcome shortcutWithActivity(const QString& activityType, const QVariantMap& userInfo);

    const QVariantList& existingVoiceShortcut() const { return m_existingVoiceShortcut; }
    // Replaces the list (an empty one after a failed read) and announces it. Safe from any
    // thread: the replacement and the notice always happen on the main thread.
    void setExistingVoiceShortcut(const QVariantList& records);

private:
    explicit QXSiriShortCuts(QObject* parent = nullptr)
        : QObject(parent)
    {
    }
    void replaceOnMainThread(const QVariantList& records);
    QVariantList m_existingVoiceShortcut;
};
