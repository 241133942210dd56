#include "QXView.h"

#include "Layer.h"
#include "QXBinding.h"
#include "palette/QXColor.h"
#include "settings/QXPreferencesModel.h"
#include "settings/RBPrefAppearanceModel.h"

QXView::QXView(QWidget* parent)
    : QXViewLight(parent)
{
    initControl();
}

QXView::~QXView()
{
    qxunbindToObjectWithKeyPath(this, QString::fromLatin1(windowColorBinding));
}

void QXView::initControl()
{
    qxWantsLayer(true);
    RBPrefAppearanceModel* appearance = QXPreferencesModel::sharedInstance().worldClockModel();
    if (appearance) {
        qxbindToObjectWithKeyPath(this, QString::fromLatin1(windowColorBinding), appearance,
            QString::fromLatin1(windowColorBinding));
        setWindowColor(appearance->windowColor());
    } else {
        setWindowColor(0);
    }
}

void QXView::setWindowColor(qint64 windowColor)
{
    const bool changed = windowColor != m_windowColor;
    m_windowColor = windowColor;
    // The palette already answers the transparent variant when transparency is on; a colour outside
    // the table gives no background at all.
    if (layer())
        layer()->setBackgroundColor(QXColor::backgroundColor(windowColor));
    qxUINeedRefresh();
    if (changed)
        emit windowColorChanged(windowColor);
}
