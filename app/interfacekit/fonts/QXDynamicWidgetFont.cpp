/*
 * Scales the application's font by the current text-size category and keeps a widget's font up to
 * date through a notification.
 */
#include "app/interfacekit/fonts/QXDynamicWidgetFont.h"

#include "app/core/support/ZVNotices.h"
#include "app/interfacekit/fonts/QXDynamicFontCommon.h"
#include "app/interfacekit/fonts/QXFontManager.h"
#include "platform/core/NotificationCenter.h"

#include <QGuiApplication>
#include <QWidget>

// Starts from the application font each time, so repeated changes don't compound: 10 points at
// 1.125 gives 11.25 however often it runs.
QFont QXDynamicWidgetFont::font()
{
    const QXFontManager& fonts = QXFontManager::sharedInstance();
    QFont font = QGuiApplication::font();
    const double multiplier
        = QXDynamicFontCommon::fontSizeMultiplierForDynmicTypeSize(fonts.macOSPreferredContentSizeCategory());
    // A font sized in pixels reports -1 points, so it has to be scaled in pixels.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * multiplier);
    else
        font.setPixelSize(qRound(font.pixelSize() * multiplier));
    if (fonts.isBold())
        font.setWeight(QFont::Bold);
    return font;
}

void QXDynamicWidgetFont::follow(QWidget* widget)
{
    widget->setFont(font());
    // The block holds a bare pointer, so it must not run once the widget is gone.
    platform::NotificationCenter::defaultCenter().addObserver(widget,
        QString::fromLatin1(ZVNotices::needRefreshDueToDynamicFont),
        [widget](const platform::Notification&) { widget->setFont(font()); });
}
