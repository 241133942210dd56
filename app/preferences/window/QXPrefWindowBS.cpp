#include "app/preferences/window/QXPrefWindowBS.h"

#include <QCloseEvent>
#include <QKeyEvent>

QXPrefWindowBS::QXPrefWindowBS(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("QXPrefWindowBS"));
    setWindowTitle(QString());
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void QXPrefWindowBS::closeEvent(QCloseEvent* event)
{
    emit windowWillClose();
    QWidget::closeEvent(event);
}
