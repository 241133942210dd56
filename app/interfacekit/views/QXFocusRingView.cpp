/*
 * Draws the ring in a child widget stretched over the host, and filters the events of owner and
 * host to keep it current. The owner's focus events record how the focus came; these and the
 * host's resizes lead to follow(), which hides the ring or fits, raises and shows it.
 */
#include "app/interfacekit/views/QXFocusRingView.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPalette>
#include <QRegion>

QXFocusRingView* QXFocusRingView::attach(QWidget* focusOwner, QWidget* host)
{
    if (!focusOwner || !host)
        return nullptr;
    return new QXFocusRingView(focusOwner, host);
}

QXFocusRingView::QXFocusRingView(QWidget* focusOwner, QWidget* host)
    : QWidget(host)
    , m_owner(focusOwner)
{
    setObjectName(QStringLiteral("focusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // An explicit hide keeps the ring from appearing along with the host when that is shown.
    hide();
    host->installEventFilter(this);
    if (focusOwner != host)
        focusOwner->installEventFilter(this);
    // Focus held before the filter was installed has no known reason and counts as keyboard focus.
    m_fromKeyboard = focusOwner->hasFocus();
    follow();
}

bool QXFocusRingView::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        if (watched == m_owner) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Coming back with its window keeps the way the focus came before.
            if (reason == Qt::MouseFocusReason)
                m_fromKeyboard = false;
            else if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                m_fromKeyboard = true;
            follow();
        }
        break;
    case QEvent::FocusOut:
        if (watched == m_owner)
            follow();
        break;
    case QEvent::Resize:
        if (watched == parent())
            follow();
        break;
    case QEvent::ChildAdded:
        // A child added later would cover the ring.
        if (watched == parent() && isVisible())
            raise();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void QXFocusRingView::follow()
{
    auto* host = parentWidget();
    // The guarded pointer turns null if the owner is destroyed first, which hides the ring.
    const bool shown = m_owner && m_owner->hasFocus() && m_fromKeyboard;
    if (!host || !shown) {
        hide();
        return;
    }
    if (geometry() != host->rect()) {
        setGeometry(host->rect());
        // One pixel wider than the pen: a ring of 2 gives a band of 3, leaving a 94 by 34 hole in
        // a 100 by 40 host.
        const int band = int(ringWidth) + 1;
        setMask(QRegion(rect()) - QRegion(rect().adjusted(band, band, -band, -band)));
    }
    raise();
    show();
}

void QXFocusRingView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Highlight), ringWidth));
    painter.setBrush(Qt::NoBrush);
    // The stroke is centred on its path, so half its width keeps it inside the widget.
    const double inset = ringWidth / 2;
    painter.drawRoundedRect(
        QRectF(rect()).adjusted(inset, inset, -inset, -inset), cornerRadius, cornerRadius);
}
