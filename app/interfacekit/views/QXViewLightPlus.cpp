#include "QXViewLightPlus.h"

#include "Layer.h"
#include "QXBinding.h"
#include "settings/QXPreferencesModel.h"
#include "settings/RBPrefAppearanceModel.h"

QXViewLightPlus::QXViewLightPlus(QWidget* parent)
    : QXViewLight(parent)
{
    initControl();
}

QXViewLightPlus::~QXViewLightPlus()
{
    qxunbindToObjectWithKeyPath(this, QString::fromLatin1(windowColorBinding));
}

void QXViewLightPlus::initControl()
{
    qxWantsLayer(true);
    RBPrefAppearanceModel* appearance = QXPreferencesModel::sharedInstance().worldClockModel();
    if (appearance) {
        qxbindToObjectWithKeyPath(this, QString::fromLatin1(windowColorBinding), appearance,
            QString::fromLatin1(windowColorBinding));
        setWindowColor(appearance->windowColor());
    }
    layer()->setMasksToBounds(false);
}

void QXViewLightPlus::setWindowColor(qint64 windowColor)
{
    const bool changed = windowColor != m_windowColor;
    m_windowColor = windowColor;
    if (layer())
        layer()->setBackgroundColor(QColor(Qt::transparent));
    qxUINeedRefresh();
    if (changed)
        emit windowColorChanged(windowColor);
}
