#pragma once

#include "app/interfacekit/views/QXViewLight.h"

// A view that assistive technologies see as one group of its subviews.
class QXAccessibilityView : public QXViewLight {
    Q_OBJECT
public:
    explicit QXAccessibilityView(QWidget* parent = nullptr);
};
