/*
 * Draws the mini icons of a strip and answers a press on one with a temporary message. The base
 * class passes the icon number and highlight to its layer, and builds the message from
 * stringToDisplay, messagePicture and displayTime. Subclasses supply the text and, where needed,
 * another duration. One presenter shared by all icons shows the result, so it has to be installed
 * before a press can show anything.
 */
#include "app/clockfaces/miniicons/ZVComplicationMiniIcons.h"

#include "app/core/texts/QXMessagesObject.h"
#include "app/core/time/QXDateTimeFormatter.h"
#include "app/core/worldclocksettings/RBWorldClockPrefModelNotes.h"
#include "app/interfacekit/palette/QXColor.h"
#include "platform/ui/Layer.h"

#include <QPainter>

namespace {
// The local static is made on first use and returned by reference, so setMessagePresenter replaces
// the very callback that displayMessage calls.
ZVComplicationMiniCommon::MessagePresenter& presenter()
{
    static ZVComplicationMiniCommon::MessagePresenter instance;
    return instance;
}

QString twoTexts(const QString& first, const QString& second)
{
    // One arg call with both texts fills the markers in a single pass, so a "%2" inside the first
    // text stays as it is.
    return QStringLiteral("%1\n\n%2")
        .arg(QXMessagesObject::QXLocalizeString(first), QXMessagesObject::QXLocalizeString(second));
}

const char* doubleClickHint = "Double click on the world clock to access the world clock settings.";
} // namespace

void ZVComplicationMiniCommon::setMessagePresenter(MessagePresenter value)
{
    presenter() = std::move(value);
}

ZVComplicationMiniCommon::ZVComplicationMiniCommon(QWidget* parent)
    : QXViewLightPlus(parent)
{
    m_iconLayer = new QXCALayerMiniIconsComplications;
    layer()->addSublayer(m_iconLayer);
}

void ZVComplicationMiniCommon::setIconPath(qint32 iconId)
{
    m_iconPath = iconId;
    m_iconLayer->setIconPath(iconId);
}

void ZVComplicationMiniCommon::setIsIconHighlighted(bool highlighted)
{
    m_isIconHighlighted = highlighted;
    m_iconLayer->setIsIconHighlighted(highlighted);
}

void ZVComplicationMiniCommon::layout()
{
    QXViewLightPlus::layout();
    m_iconLayer->setIconFrame(QRectF(QPointF(0, 0), bounds().size()));
}

QImage ZVComplicationMiniCommon::messagePicture(int side, double scale) const
{
    // The scale multiplies the pixels but not the drawing units: with 48 and 2.0 the image has 96
    // by 96 pixels, still addressed as 48 by 48.
    QImage image(QSize(side, side) * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QXCALayerMiniIcons icon;
    icon.setFrame(QRectF(0, 0, side, side));
    icon.setIconPath(m_iconPath);
    icon.setPathColor(QXColor::whiteColor());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Icons are drawn with y upwards.
    painter.translate(0, side);
    // After the shift and this flip, y = 0 lands on the bottom edge and y = side on the top one.
    painter.scale(1, -1);
    icon.render(painter);
    return image;
}

void ZVComplicationMiniCommon::displayMessage()
{
    // Until a presenter is installed the std::function is empty, and calling it would throw.
    if (presenter())
        presenter()(stringToDisplay(), messagePicture(), displayTime());
}

void ZVComplicationMiniCommon::mousePressEvent(QMouseEvent* event)
{
    QXViewLightPlus::mousePressEvent(event);
    displayMessage();
}

QString ZVComplicationMiniDaylight::stringToDisplay() const
{
    return QStringLiteral("%1\n\n%2")
        .arg(QXMessagesObject::QXLocalizeString(
                 isWinterTime ? QStringLiteral("Winter time") : QStringLiteral("Summer time")),
            QXDateTimeFormatter::sharedInstance().stringLabelDateAndTime(platform::Date(daylightDate)));
}

QString ZVComplicationMiniHome::stringToDisplay() const
{
    return twoTexts(QStringLiteral("This time zone in the menu bar"), QString::fromLatin1(doubleClickHint));
}

QString ZVComplicationMiniCalendar::stringToDisplay() const
{
    return twoTexts(
        QStringLiteral("Days off highlighted in the calendar"), QString::fromLatin1(doubleClickHint));
}

void ZVComplicationNotesAvailable::updateToolTipWithData(const QVariant& notes)
{
    // Cleared first, so that notes of another type, or notes that fail to decode, do not leave the
    // previous text in the tooltip and the message.
    m_note = QLatin1String("");
    if (notes.typeId() == QMetaType::QByteArray) {
        if (auto text = RBWorldClockPrefModelNotes::nsDataToNotesContent(notes.toByteArray()))
            m_note = text->string;
    }
    setToolTip(m_note);
}
