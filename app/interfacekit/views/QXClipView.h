#pragma once

#include "platform/ui/ClipView.h"

// The clip view of the program's scroll views: flipped (y grows downwards) and laid out by
// constraints.
class QXClipView : public platform::ClipView {
    Q_OBJECT
public:
    explicit QXClipView(QWidget* parent = nullptr)
        : platform::ClipView(parent)
    {
    }
};
