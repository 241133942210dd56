#pragma once

#include "app/interfacekit/views/QXView.h"

// A rounded container that sets its content off the window with the palette's darker overlay.
class QXInnerContainerForPaddingView : public QXView {
    Q_OBJECT
public:
    explicit QXInnerContainerForPaddingView(QWidget* parent = nullptr);
    void setWindowColor(qint64 windowColor) override;

protected:
    void initControl();
};
