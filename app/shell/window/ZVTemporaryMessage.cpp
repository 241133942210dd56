#include "app/shell/window/ZVTemporaryMessage.h"

#include "app/core/texts/QXMessagesObject.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// The message box: a rounded plate a shade off the window's own colour, in light and dark.
class MessageBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor window = palette().color(QPalette::Window);
        const bool dark = window.lightness() < 128;
        painter.setPen(QPen(palette().color(QPalette::Mid), 1));
        painter.setBrush(dark ? window.lighter(135) : window.darker(106));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};
} // namespace

ZVTemporaryMessage::ZVTemporaryMessage(QObject* parent)
    : QObject(parent)
{
    m_displayTimer.setSingleShot(true);
    connect(&m_displayTimer, &QTimer::timeout, this, &ZVTemporaryMessage::fadeOut);
}

void ZVTemporaryMessage::showMessage(const QString& text, const QImage& icon, float seconds, QWidget* window)
{
    removeCurrentMessage();
    if (!window)
        window = QApplication::activeWindow();
    if (!window)
        return;

    auto* box = new MessageBox(window);
    box->setObjectName(QStringLiteral("temporaryMessage"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(8, icon.isNull() ? 15 : 8, 8, 15);
    column->setSpacing(4);
    if (!icon.isNull()) {
        auto* picture = new QLabel(box);
        QPixmap pixmap
            = QPixmap::fromImage(icon.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        pixmap.setDevicePixelRatio(2);
        picture->setPixmap(pixmap);
        picture->setFixedSize(32, 32);
        column->addWidget(picture, 0, Qt::AlignHCenter);
    }
    auto* label = new QLabel(text, box);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    column->addWidget(label);

    const int contentWidth = window->width();
    const int width = std::max(60, std::min({ contentWidth / 2, 300, contentWidth - 30 }));
    box->setFixedWidth(width);
    box->adjustSize();
    box->setFixedHeight(std::min(box->sizeHint().height(), 300));
    box->move((window->width() - box->width()) / 2, (window->height() - box->height()) / 2);
    box->raise();
    box->show();
    m_box = box;
    QXMessagesObject::qxAccessibilityMessage(text);
    m_displayTimer.start(static_cast<int>(seconds * 1000));
}

void ZVTemporaryMessage::removeCurrentMessage()
{
    m_displayTimer.stop();
    if (m_box) {
        m_box->hide();
        m_box->deleteLater();
    }
    m_box = nullptr;
}

void ZVTemporaryMessage::fireDisplayTimer()
{
    if (m_displayTimer.isActive()) {
        m_displayTimer.stop();
        fadeOut();
    }
}

void ZVTemporaryMessage::fadeOut()
{
    QWidget* box = m_box;
    if (!box)
        return;
    auto* effect = new QGraphicsOpacityEffect(box);
    box->setGraphicsEffect(effect);
    auto* fade = new QPropertyAnimation(effect, "opacity", box);
    fade->setDuration(kFadeMs);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    QPointer<QWidget> faded = box;
    connect(fade, &QPropertyAnimation::finished, this, [this, faded] {
        // Only the box this fade belongs to goes; a message shown meanwhile stays for its time.
        if (faded && faded == m_box)
            removeCurrentMessage();
        else if (faded)
            faded->deleteLater();
    });
    fade->start();
}
