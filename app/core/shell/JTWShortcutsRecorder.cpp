#include "app/core/shell/JTWShortcutsRecorder.h"

#include "app/core/settings/QXPreferencesDB.h"

namespace {
JTWShortcutsRecorder::Registrar& registrar()
{
    static JTWShortcutsRecorder::Registrar hook;
    return hook;
}
} // namespace

void JTWShortcutsRecorder::setRegistrar(Registrar hook)
{
    registrar() = std::move(hook);
}

void JTWShortcutsRecorder::registerActionKeyFromInit()
{
    const QString identifier = QString::fromLatin1(QXPreferencesDB::hotKeyCombinedKey);
    const QVariantMap combination = QXPreferencesDB::sharedInstance().dicoForKey(identifier);
    const QVariant characters = combination.value(QStringLiteral("characters"));
    if (characters.typeId() != QMetaType::QString || characters.toString().isEmpty())
        return;
    if (registrar())
        registrar()(identifier, combination);
}
