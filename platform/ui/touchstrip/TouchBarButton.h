#pragma once

#include "platform/ui/View.h"

#include <QColor>
#include <QImage>
#include <functional>

namespace platform {

// A push button of the touch strip: an image (drawn in the strip's label colour when it is a
// template) or a title on a rounded bezel, of a fixed width. A click released over an enabled
// button runs its action.
class TouchBarButton : public View {
    Q_OBJECT
public:
    static constexpr double height = 30;

    explicit TouchBarButton(QWidget* parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QImage image() const { return m_image; }
    void setImage(const QImage& image);
    bool isTemplate() const { return m_isTemplate; }
    void setTemplate(bool isTemplate);
    // Invalid: the strip's usual button grey; transparent: no bezel.
    QColor bezelColor() const { return m_bezelColor; }
    void setBezelColor(const QColor& color);
    // The width the strip gives the button; 0 leaves it to the content.
    double width() const { return m_width; }
    void setWidth(double width);

    void setAction(std::function<void()> action) { m_action = std::move(action); }
    // Runs the action as a click would, when the button is enabled.
    void performClick();

    bool isFlipped() const override { return true; }
    QSizeF intrinsicContentSize() const override;

protected:
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString m_title;
    QImage m_image;
    bool m_isTemplate = false;
    QColor m_bezelColor;
    double m_width = 0;
    bool m_pressed = false;
    std::function<void()> m_action;
};

} // namespace platform
