/*
 * Binds and releases through one shared key, which names the property on both the view and the
 * settings. Binding also returns the current colour so that the caller can apply it during set-up.
 */
#include "app/interfacekit/views/QXWindowColorBinding.h"

#include "platform/core/QXBinding.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"

namespace {
const QString windowColorKey = QStringLiteral("windowColor");
}

qint64 qxBindWindowColor(QObject* view)
{
    RBPrefAppearanceModel* appearance = QXPreferencesModel::sharedInstance().worldClockModel();
    if (!appearance)
        return 0;
    qxbindToObjectWithKeyPath(view, windowColorKey, appearance, windowColorKey);
    return appearance->windowColor();
}

void qxUnbindWindowColor(QObject* view) { qxunbindToObjectWithKeyPath(view, windowColorKey); }
