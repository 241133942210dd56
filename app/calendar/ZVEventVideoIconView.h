#pragma once

#include "app/interfacekit/views/QXViewLight.h"

// The meeting-service icon laid over the start of an event's title. A click (or Space or Enter
// while it has the focus) opens its link and goes no further, so it never opens the calendar as
// a click on the row does. Its tool tip shows the link.
class ZVEventVideoIconView : public QXViewLight {
    Q_OBJECT
public:
    explicit ZVEventVideoIconView(bool isWhatsUpNext, QWidget* parent = nullptr);

    // The smallest side of the button's target: the icon is smaller than a pointer or finger
    // can comfortably hit, so the button around it is larger.
    static constexpr double kMinimumTarget = 24;

    // The side of the square icon: 0.7 of a line of body text (0.65 in the up-next form).
    double iconWidth() const;
    // The button's frame for an icon frame (left to right): from the icon's leading edge, on the
    // icon's vertical centre, at least kMinimumTarget each way.
    static QRectF targetFrameForIcon(const QRectF& icon);
    // Where the icon is drawn inside the button.
    QRectF iconRect() const;
    void setIconId(int iconId);
    int iconId() const { return m_iconId; }
    void setLinkStringValue(const QString& link);
    QString linkStringValue() const { return m_link; }
    // Opens the link; answers whether it was handed on.
    bool openLinkWithDefault();
    // Drawn top down, as text reads.
    bool isFlipped() const override { return true; }
    QString qxDescription() const override;

protected:
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;
    void refreshLayer() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_isWhatsUpNext;
    int m_iconId = 0;
    QString m_link;
};
