#pragma once

#include "app/interfacekit/views/QXView.h"

// The other name of the window-colour view: the same class, built with a clear layer background
// and without masking its layer to its bounds. It adds no behaviour of its own.
class QXViewLightPlus : public QXView {
    Q_OBJECT
public:
    explicit QXViewLightPlus(QWidget* parent = nullptr)
        : QXView(Background::Clear, parent)
    {
    }
};
