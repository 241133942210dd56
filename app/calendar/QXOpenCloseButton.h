#pragma once

#include "app/interfacekit/buttons/QXButton.h"

class QXOpenCloseButtonLayer;

// The chevron that switches the calendar between the full month and the week. It turns with the
// calendar's collapsing percentage and tells assistive tools which view is now active.
class QXOpenCloseButton : public QXButton {
    Q_OBJECT
public:
    explicit QXOpenCloseButton(QWidget* parent = nullptr);
    void initControl() override;
    void layout() override;
    void setCollapsingPercentage(float percentage);
    float collapsingPercentage() const;
    // 0 announces the month view, 1 the week view; other values nothing.
    static QString percentageValueForAccessibility(float value);
    void announceMode(float value);
    QString qxDescription() const override;
    QSize sizeHint() const override { return QSize(22, 22); }

private:
    QXOpenCloseButtonLayer* m_arrow = nullptr; // owned by the button's layer
};
