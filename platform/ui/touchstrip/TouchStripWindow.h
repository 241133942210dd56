#pragma once

#include "platform/ui/Window.h"

#include <QPointer>
#include <QRect>
#include <functional>

class QScreen;

namespace platform {

class TouchBar;
class TouchStripView;

// The slim frameless window along the bottom of the primary screen that stands in for the touch
// bar. It asks its provider (the program's stand-in for the focused view's bar factory) for the
// bar to show; dropping the bar (setTouchBar(nullptr)) makes it ask again at once. Escape pressed
// while the strip has the keyboard presses the bar's Escape replacement.
class TouchStripWindow : public Window {
    Q_OBJECT
public:
    static constexpr double stripWidth = 1085;

    explicit TouchStripWindow(QWidget* parent = nullptr);
    ~TouchStripWindow() override;

    // The strip in use (the last one made that still exists); null when there is none.
    static TouchStripWindow* current();

    void setTouchBarProvider(std::function<TouchBar*()> provider);
    // The bar shown, asking the provider when there is none.
    TouchBar* touchBar();
    // Shows the bar; null drops the bar shown and asks the provider again.
    void setTouchBar(TouchBar* bar);
    TouchStripView* stripView() const { return m_view; }

    // Puts the strip at the bottom centre of the primary screen's free area (kept as it is
    // without one), and there again whenever that area changes, as a panel comes or goes.
    void placeAtBottom();

    // The screen's free area above the strip in use, when the strip is shown at its bottom: the
    // program's own windows keep clear of the strip's controls.
    static QRect availableGeometryAboveStrip(const QScreen* screen);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<TouchBar*()> m_provider;
    void followPrimaryScreen();
    // Places a strip placed at the bottom there again, in the free area as it is now.
    void placeAgain();

    QPointer<TouchBar> m_bar;
    TouchStripView* m_view; // the content view, owned by the window
    bool m_placedAtBottom = false;
    QMetaObject::Connection m_screenArea;
};

} // namespace platform
