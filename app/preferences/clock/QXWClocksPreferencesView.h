#pragma once

#include "app/interfacekit/views/QXViewLight.h"

// The root of the per-clock settings: a group named "World Clock Settings" for screen readers.
class QXWClocksPreferencesView : public QXViewLight {
    Q_OBJECT
public:
    explicit QXWClocksPreferencesView(QWidget* parent = nullptr);
    QString accessibilityLabel() const { return QStringLiteral("World Clock Settings"); }
};
