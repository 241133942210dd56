#include "app/shell/window/ZVTemporaryMessage.h"

#include "app/core/texts/QXMessagesObject.h"
#include "app/interfacekit/fonts/QXFontManager.h"
#include "app/interfacekit/images/QXImageView.h"
#include "app/interfacekit/palette/QXColor.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// The message box: a rounded card in the window colour's darker overlay, like the clock cards, so
// that the label colour chosen for that window colour reads on it.
class MessageBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QRectF plate = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // The overlay is slightly translucent: laid on the window's own colour it gives the card
        // the clock rows show, whatever is under the window.
        const QColor window = QXColor::backgroundColorColoredNoTransparency();
        if (window.isValid()) {
            painter.setBrush(window);
            painter.drawRoundedRect(plate, kCornerRadius, kCornerRadius);
        }
        painter.setBrush(QXColor::darkerBackgroundOverlay());
        painter.drawRoundedRect(plate, kCornerRadius, kCornerRadius);
    }

private:
    static constexpr double kCornerRadius = 8;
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
        auto* picture = new QXImageView(box);
        picture->setObjectName(QStringLiteral("temporaryMessageIcon"));
        picture->setTintColor(QXColor::qxTertiaryLabelColor());
        picture->setImage(icon);
        picture->setFixedSize(32, 32);
        column->addWidget(picture, 0, Qt::AlignHCenter);
    }
    auto* label = new QLabel(text, box);
    // The body text style at the user's text size, as every label of the program.
    label->setFont(QXFontManager::sharedInstance().qxPreferredFontForTextStyle(0));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, QXColor::qxLabelColor());
    label->setPalette(colours);
    column->addWidget(label);

    const int contentWidth = window->width();
    const int width = std::max(60, std::min({ contentWidth / 2, 300, contentWidth - 30 }));
    box->setFixedWidth(width);
    box->adjustSize();
    // A text that wraps (a long one, or a large text size) needs the height of its lines at this width.
    QLayout* layout = box->layout();
    const int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : box->sizeHint().height();
    box->setFixedHeight(std::min(height, 300));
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
