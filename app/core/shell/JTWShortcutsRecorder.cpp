#include "app/core/shell/JTWShortcutsRecorder.h"

#include "app/core/seams/ZVSeams.h"
#include "app/core/settings/QXPreferencesDB.h"
#include "app/core/support/ZVNotices.h"

#include "platform/core/NotificationCenter.h"

namespace {

class FunctionRegistrar final : public ZVHotKeyRegistrar {
public:
    explicit FunctionRegistrar(JTWShortcutsRecorder::Registrar registrar)
        : m_registrar(std::move(registrar))
    {
    }
    void registerHotKey(const QString& identifier, const QVariantMap& combination) override
    {
        m_registrar(identifier, combination);
    }

private:
    JTWShortcutsRecorder::Registrar m_registrar;
};

} // namespace

void JTWShortcutsRecorder::setRegistrar(Registrar hook)
{
    ZVSeams::setHotKeyRegistrar(hook ? std::make_unique<FunctionRegistrar>(std::move(hook)) : nullptr);
    followMerges();
}

void JTWShortcutsRecorder::followMerges()
{
    // The store announces a merge after it has written the incoming hot key; registering it then
    // keeps the store free of any knowledge of hot keys.
    static QObject* const follower = [] {
        auto* receiver = new QObject; // lives until the process ends
        platform::NotificationCenter::defaultCenter().addObserver(receiver,
            QString::fromLatin1(ZVNotices::preferencesClockDidUpdateExternally),
            [](const platform::Notification& notice) { followMerge(notice.userInfo); });
        return receiver;
    }();
    Q_UNUSED(follower);
}

void JTWShortcutsRecorder::followMerge(const QVariantMap&)
{
    // The store has written the merged combination (an incoming set without one, or with an empty
    // one, removes ours): the grabbed key follows it, and none stays grabbed when none is stored.
    const QString identifier = QString::fromLatin1(QXPreferencesDB::hotKeyCombinedKey);
    const QVariantMap combination = QXPreferencesDB::sharedInstance().dicoForKey(identifier);
    ZVSeams::hotKeyRegistrar().registerHotKey(identifier, isSet(combination) ? combination : QVariantMap());
}

bool JTWShortcutsRecorder::isSet(const QVariantMap& combination)
{
    const QVariant characters = combination.value(QStringLiteral("characters"));
    return characters.typeId() == QMetaType::QString && !characters.toString().isEmpty();
}

void JTWShortcutsRecorder::registerActionKeyFromInit()
{
    followMerges();
    const QString identifier = QString::fromLatin1(QXPreferencesDB::hotKeyCombinedKey);
    const QVariantMap combination = QXPreferencesDB::sharedInstance().dicoForKey(identifier);
    if (!isSet(combination))
        return;
    ZVSeams::hotKeyRegistrar().registerHotKey(identifier, combination);
}
