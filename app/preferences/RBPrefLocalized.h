#pragma once

#include "app/core/texts/QXMessagesObject.h"

#include <QString>

// The localized form of a settings view's own text, looked up by its English wording.
inline QString prefLocalized(const char* english)
{
    return QXMessagesObject::QXLocalizeString(QString::fromUtf8(english));
}
