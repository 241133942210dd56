#pragma once

#include "app/interfacekit/buttons/QXTodayTextButton.h"

class QXCALayerMiniIcons;

// The calendar's today button: a small calendar sheet with today's day of the month on it. A click
// takes the calendar back to today (its container decides); dragged out of the program it drops
// the planned date as text, like the kit's today button it extends.
class QXGoToTodayButton : public QXTodayTextButton {
    Q_OBJECT
public:
    explicit QXGoToTodayButton(QWidget* parent = nullptr);
    ~QXGoToTodayButton() override;
    void initControl() override;
    void qxUINeedRefresh() override;
    void layout() override;
    QSizeF intrinsicContentSize() const override { return QSizeF(24, 24); }
    QSize sizeHint() const override { return QSize(24, 24); }
    QString accessibilityLabel() const override;

    // The planned date; redraws only when it moved more than a minute from the last redraw.
    void setDate(double seconds);
    void setLastTodayDateDidChange(bool changed);
    double lastDateUpdate() const { return m_lastDateUpdate; }
    int redrawCount() const { return m_redraws; }
    void removeCustomControl();

protected:
    void drawContent(QPainter& painter, const QRectF& rect) override;

private:
    bool isRefreshDue() const;
    void refreshLayer();
    // The day's font: the style's, made smaller where the day would not fit in the sheet's page
    // (the largest text sizes), since the sheet keeps its size.
    void fitTitleFont();

    QXCALayerMiniIcons* m_icon = nullptr; // owned by the button's layer
    double m_date = 0;
    double m_lastDateUpdate = 0;
    int m_redraws = 0;
    bool m_boundToTimer = false;
};
