#pragma once

#include "app/takeabreak/ZVTakeBreakShieldQuotationView.h"
#include "app/takeabreak/ZVTakeBreakShieldTimerView.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

// The quotes shield of one screen: the desktop's picture (or, without one, the window's panel
// colour) darkened so white text reads on it, the time left in the break and a quote above it.
class ZVTakeABreakQuotesView : public QWidget {
    Q_OBJECT
public:
    // screenHeight places the timer and the quote as parts of the screen's height.
    ZVTakeABreakQuotesView(double screenHeight, const QColor& panelColor, QWidget* parent = nullptr);

    ZVTakeBreakShieldTimerView* timerView() const { return m_timerView; }
    ZVTakeBreakShieldQuotationView* quotationView() const { return m_quotationView; }
    void setQuotationTextString(const QString& text);
    void setQuotationAuthorString(const QString& author);
    void removeCustomControl() { }
    // The desktop's picture as the screen shows it, softened; a null image leaves the panel colour.
    void setDesktopPicture(const QImage& picture);
    bool hasDesktopPicture() const { return !m_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double m_screenHeight;
    QColor m_panelColor;
    QImage m_picture;
    QPointer<ZVTakeBreakShieldTimerView> m_timerView;
    QPointer<ZVTakeBreakShieldQuotationView> m_quotationView;
};
