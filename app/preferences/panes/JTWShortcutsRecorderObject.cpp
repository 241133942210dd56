/*
 * Links a shortcut recorder control, the stored hot key and the registrar that grabs it.
 * Registration is reached by two paths: the stored combination is read into the control and then
 * registered, or a finished recording is stored and then registered. In both cases
 * registerActionKey takes the combination from the control, not from the settings.
 */
#include "app/preferences/panes/JTWShortcutsRecorderObject.h"

#include "app/core/seams/ZVSeams.h"
#include "app/core/settings/QXPreferencesDB.h"
#include "app/core/shell/JTWShortcutsRecorder.h"
#include "app/core/support/ZVNotices.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/hotkey/ShortcutRecorder.h"

namespace {
QString hotKeyKey()
{
    return QString::fromLatin1(QXPreferencesDB::hotKeyCombinedKey);
}
} // namespace

JTWShortcutsRecorderObject::JTWShortcutsRecorderObject(platform::ShortcutRecorder* recorder, QObject* parent)
    : QObject(parent)
    , m_recorder(recorder)
{
    connect(recorder, &platform::ShortcutRecorder::recordingEnded, this,
        &JTWShortcutsRecorderObject::recordingEnded);
}

JTWShortcutsRecorderObject::~JTWShortcutsRecorderObject()
{
    // The observer's callback captures this, so it has to go before the object does.
    if (m_observing)
        platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void JTWShortcutsRecorderObject::initShorcutsObject()
{
    // A second call adds no second observer, but still reads and registers the stored combination.
    if (!m_observing) {
        m_observing = true;
        platform::NotificationCenter::defaultCenter().addObserver(this,
            QString::fromLatin1(ZVNotices::preferencesClockDidUpdateExternally),
            [this](const platform::Notification&) { hotKeyRegisterUpdate(); });
    }
    hotKeyRegisterUpdate();
}

void JTWShortcutsRecorderObject::hotKeyRegisterUpdate()
{
    // The QPointer becomes null when the control is destroyed, which may happen before this object
    // goes.
    if (!m_recorder)
        return;
    m_recorder->setEnabled(true);
    // Reading comes first because it fills the control that registering reads; the other way
    // round, the previous combination would be registered.
    readShorcutRecorderStatusFromPreferences();
    registerActionKey();
}

void JTWShortcutsRecorderObject::readShorcutRecorderStatusFromPreferences()
{
    const QVariantMap stored = QXPreferencesDB::sharedInstance().dicoForKey(hotKeyKey());
    if (!m_recorder)
        return;
    // The control shows what is stored: after a restore that removed the key it is cleared, so
    // that it does not grab the old key again.
    if (JTWShortcutsRecorder::isSet(stored))
        m_recorder->setValue(stored);
    else if (JTWShortcutsRecorder::isSet(m_recorder->value()))
        m_recorder->setValue(QVariantMap());
}

void JTWShortcutsRecorderObject::registerActionKey()
{
    if (!m_recorder)
        return;
    const QVariantMap value = m_recorder->value();
    // An empty combination releases whatever key was grabbed before.
    ZVSeams::hotKeyRegistrar().registerHotKey(
        hotKeyKey(), JTWShortcutsRecorder::isSet(value) ? value : QVariantMap());
}

void JTWShortcutsRecorderObject::recordingEnded(const QVariantMap& value)
{
    // The value stored is the signal's argument; the registration that follows reads the control.
    QXPreferencesDB::sharedInstance().updateDicoForkey(
        JTWShortcutsRecorder::isSet(value) ? std::optional<QVariantMap>(value) : std::nullopt, hotKeyKey());
    registerActionKey();
}
