/*
 * Gives the settings group its translated name for screen readers when it is built.
 */
#include "app/preferences/clock/QXWClocksPreferencesView.h"

#include "app/core/texts/QXMessagesObject.h"

QXWClocksPreferencesView::QXWClocksPreferencesView(QWidget* parent)
    : QXViewLight(parent)
{
    setAccessibleName(QXMessagesObject::QXLocalizeString(accessibilityLabel()));
}
