#pragma once

#include <QPointer>
#include <QString>

class ZVSICommonItem;

// A module view with its module identifier, as the controller hands modules to the item view.
struct ViewIdentifierDico {
    QPointer<ZVSICommonItem> keyForView;
    QString keyForBundleIdentifier;
};
