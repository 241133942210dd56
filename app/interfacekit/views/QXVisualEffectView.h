#pragma once

#include "platform/ui/View.h"

// The translucent backdrop of panels: a fill of the window colour that lets a little of what is
// behind show through, in a dark or light variant after the palette's background test.
class QXVisualEffectView : public platform::View {
    Q_OBJECT
    Q_PROPERTY(qint64 windowTransparency READ windowTransparency WRITE setWindowTransparency)
public:
    explicit QXVisualEffectView(QWidget* parent = nullptr);

    qint64 windowTransparency() const { return m_windowTransparency; }
    void setWindowTransparency(qint64 transparency);
    bool isVibrantDark() const { return m_vibrantDark; }
    bool isAlwaysActive() const { return m_alwaysActive; }

protected:
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;

private:
    qint64 m_windowTransparency = 0;
    bool m_vibrantDark = true;
    bool m_alwaysActive = false;
};
