#pragma once

#include "app/core/timesource/ZVSecondsShown.h"
#include "app/statusitem/ZVSICommonItem.h"

#include <QFont>

// The local time as text, with the date parts the display options ask for. The module is as wide
// as its text plus 8 points; flashing separators blank the colons on odd seconds without moving the
// text.
class ZVSIDigitalClock : public ZVSICommonItem {
    Q_OBJECT
public:
    explicit ZVSIDigitalClock(QWidget* parent = nullptr);

    QSizeF moduleSize() const override { return QSizeF(m_width, menubarHeight); }
    // Outside the menu bar (a break shield's corner) the clock is placed by its hint, which follows
    // the text: a new width asks the parent to place it again.
    QSize sizeHint() const override { return moduleSize().toSize(); }
    void updateComplication() override;
    void setStringValue(const QString& value) override;
    QString accessibilityLabel() const override { return stringValue(); }
    void removeCustomControl() override;

    bool isForScreenSaver() const { return m_isForScreenSaver; }
    void setIsForScreenSaver(bool value);
    bool isForcedDark() const { return m_isForcedDark; }
    void setIsForcedDark(bool value) { m_isForcedDark = value; }
    // On a break shield the clock keeps its own colour.
    bool recolours() const override { return !m_isForScreenSaver; }

    // The text as drawn (separators possibly blanked) and where.
    QString titleText() const { return m_titleText; }
    QRectF titleTextRect() const { return m_titleTextRect; }
    QColor textColor() const;

signals:
    void widthDidChange();

protected:
    void dateProcessing() override;
    void drawItem(QPainter& painter) const override;

private:
    QFont textFont() const;
    // Tells the application's clock whether the text, with the options of the moment, has seconds
    // or flashing separators.
    void tellWhetherSecondsShow();

    double m_width = 0;
    QSizeF m_boundingText;
    QString m_titleText;
    QRectF m_titleTextRect;
    bool m_isForScreenSaver = false;
    bool m_isForcedDark = false;
    bool m_removed = false;
    ZVSecondsShown m_secondsShown { this, QXTimer::SecondsShown::Always };
};
