#pragma once

#include "app/preferences/RBPrefViewGeneric.h"

#include <QPointer>
#include <QString>

// One pane of the settings window or one tab of a clock's settings: "itendifier" (the English
// title, also the tool-bar item's identifier), "title" (localized) and the view.
struct PaneEntry {
    QString itendifier;
    QString title;
    QPointer<RBPrefViewGeneric> view;
};
