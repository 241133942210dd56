#pragma once

#include "app/interfacekit/views/QXViewLight.h"

// The fixed white frame over the middle one of the day scrubber's seven days. Clicks pass through
// it to the day under it.
class WXCalendarScrubberSelector : public QXViewLight {
    Q_OBJECT
public:
    explicit WXCalendarScrubberSelector(const QRectF& frame, QWidget* parent = nullptr);

    bool isFlipped() const override { return true; }

protected:
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;
};
