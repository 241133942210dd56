#pragma once

#include <QString>

// What the row placer asks of every view it puts into a container: complications and both clock
// faces answer it.
class ZVPlaceableView {
public:
    virtual ~ZVPlaceableView() = default;
    virtual void setIsComplicationForHorizontalView(bool value) = 0;
    virtual void setIsComplicationOnLeftSide(bool value) = 0;
    virtual void setBundleIdentifier(const QString& identifier) = 0;
    virtual void setIsActiveVisible(bool visible) = 0;
    virtual void removeCustomControl() = 0;
    virtual QString placedAccessibilityLabel() const = 0;
};
