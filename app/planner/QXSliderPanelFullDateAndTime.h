#pragma once

#include "app/interfacekit/text/QXAttributedString.h"
#include "app/interfacekit/views/QXView.h"

#include <QPointer>
#include <memory>
#include <optional>

class QXTimer;
class QXSliderMenuController;

// The small rounded panel that shows the planned date and time (or the planned range) with a
// share mark while a planned time is set. A click opens the share menu, a drag carries the copy
// text to another program, and a "ZVRequestOpenShareMenu" notice (keyboard, touch strip) opens
// the menu too.
class QXSliderPanelFullDateAndTime : public QXView {
    Q_OBJECT
public:
    explicit QXSliderPanelFullDateAndTime(QXTimer* timer = nullptr, QWidget* parent = nullptr);
    ~QXSliderPanelFullDateAndTime() override;

    double date() const { return m_date; }
    // Stores the planned time; the label follows on a later turn of the event loop.
    void setDate(double date);
    void setDoubleRealTimeValue(double value) { m_doubleRealTimeValue = value; }
    void updateLabel();
    QString qxStringValue() const { return m_text; }

    void sharebuttonClicked();
    void removeSliderPanel();
    QXSliderMenuController* menuController() const { return m_menuController.get(); }
    double defaultAlpha() const;
    bool isAccessibilityElement() const;

    QSizeF intrinsicContentSize() const override;
    QSize sizeHint() const override;
    bool isFlipped() const override { return true; }

signals:
    void textDidChange();

protected:
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void qxUINeedRefreshDueToDynamicFont() override;
    void setWindowColor(qint64 windowColor) override;

private:
    QXTimer& timer() const;
    QFont labelFont() const;
    void announce();
    void updateLabelIfShown();
    bool isHiddenFromUser() const;
    bool isInClosedWindow() const;

    QPointer<QXTimer> m_timer;
    double m_date = 0;
    double m_doubleRealTimeValue = 0;
    QString m_text;
    // The panel text's attributes, fetched on first use and dropped on colour or text-size changes.
    mutable std::optional<QXTextAttributes> m_cachedAttributes;
    bool m_labelOutdated = false;
    qint64 m_lastAnnouncedDay = -1;
    bool m_pressed = false;
    bool m_didDraggedStart = false;
    QPoint m_pressPoint;
    std::unique_ptr<QXSliderMenuController> m_menuController;
};
