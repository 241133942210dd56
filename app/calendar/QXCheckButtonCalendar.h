#pragma once

#include <QAbstractButton>
#include <QColor>
#include <optional>

// The calendar outline's check box, filled in its calendar's colour, with a mixed state for a
// group of which some calendars are shown. Space and clicks advance it: on goes off, off and
// mixed go on.
class QXCheckButtonCalendar : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(int checkBoxState READ checkBoxState WRITE setCheckBoxState)

public:
    enum { mixedState = -1, offState = 0, onState = 1 };

    explicit QXCheckButtonCalendar(QWidget* parent = nullptr);

    int checkBoxState() const { return m_checkBoxState; }
    void setCheckBoxState(int state);
    void incrementCheckBoxState();
    QColor buttonColor() const;
    void setButtonColor(const QColor& color);

    QSize sizeHint() const override { return { 18, 18 }; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override { incrementCheckBoxState(); }
    void checkStateSet() override;

private:
    void drawBackgroundInFrame(QPainter& painter, const QRectF& frame);

    float m_checkboxRadius = 6;
    int m_checkBoxState = offState;
    std::optional<QColor> m_buttonColor;
};
