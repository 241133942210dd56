#pragma once

#include <QPointer>
#include <QWidget>

// The keyboard focus drawn over a view whose children cover it: a ring in the palette's highlight
// colour along the edge of a host widget, shown while the focus owner has the keyboard focus and
// got it from the keyboard (Tab, a shortcut, the program), not from a click. It lies over the
// host's children and takes no clicks; its mask keeps it to the ring, so what the children
// redraw inside it does not repaint it.
class QXFocusRingView final : public QWidget {
    Q_OBJECT
public:
    static constexpr double ringWidth = 2;
    static constexpr double cornerRadius = 4;

    // Draws the ring of `focusOwner` along `host` (the owner itself or one of its descendants).
    static QXFocusRingView* attach(QWidget* focusOwner, QWidget* host);

    bool isRingShown() const { return isVisible(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QXFocusRingView(QWidget* focusOwner, QWidget* host);
    void follow();

    QPointer<QWidget> m_owner;
    bool m_fromKeyboard = false;
};
