/*
 * Carries a menu-bar module from a clock tick to a finished picture. The bound time source sets
 * the date, dateProcessing() asks the redraw gate, and a decision queued for the next turn of the
 * event loop calls updateComplication(), which emits contentDidChange. Notices and highlighting
 * skip the gate and update at once. For output, render() runs the module's drawItem() on a
 * transparent image and recolours the result, and drawRect() paints that same image on screen. The
 * bitmap helpers at the end share one convention: points, with y growing upwards.
 */
#include "app/statusitem/ZVSICommonItem.h"

#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefTimeFormatModel.h"
#include "app/core/shell/QXOSVersion.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/timesource/QXTimer.h"
#include "app/interfacekit/shellservices/QXMenubarColors.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/QXBinding.h"

#include <QPainter>
#include <cmath>
#include <utility>

namespace {
QPointer<QObject>& installedTimeSource()
{
    static QPointer<QObject> source;
    return source;
}
// Kept apart from the pointer because a QPointer turns null when its object is destroyed. The flag
// then still says that a source was installed, so timeSource() returns null instead of falling
// back to the real timer, and a new module stays unbound.
bool& timeSourceInstalled()
{
    static bool installed = false;
    return installed;
}
} // namespace

QObject* ZVSICommonItem::timeSource()
{
    if (timeSourceInstalled())
        return installedTimeSource();
    return &QXTimer::sharedTimer();
}

void ZVSICommonItem::setTimeSourceForTesting(QObject* source)
{
    installedTimeSource() = source;
    timeSourceInstalled() = source != nullptr;
}

ZVSICommonItem::ZVSICommonItem(QWidget* parent)
    : QXViewLight(parent)
{
    setTranslatesAutoresizingMaskIntoConstraints(true);
    if (QObject* source = timeSource())
        qxbindToObjectWithKeyPath(this, QStringLiteral("date"), source, QStringLiteral("menubarDate"));
    registerNotification();
}

ZVSICommonItem::~ZVSICommonItem()
{
    if (!m_removed)
        platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void ZVSICommonItem::registerNotification()
{
    auto& center = platform::NotificationCenter::defaultCenter();
    // Each of these notices rebuilds the module without asking the gate, and without recording a
    // minute, so the next tick is judged as if nothing had been drawn. The callbacks capture this,
    // so they must be removed before the module goes away.
    for (const char* name : { ZVNotices::forceUpdateWorldClockComplication,
             ZVNotices::needMenubarRefreshDueToDynamicFont, ZVNotices::forceUpdateMenubarItems })
        center.addObserver(
            this, QString::fromLatin1(name), [this](const auto&) { forceUpdateComplication(); });
}

void ZVSICommonItem::removeCustomControl()
{
    qxunbindToObjectWithKeyPath(this, QStringLiteral("date"));
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // Tells the destructor that the observers are already gone. A decision queued earlier still
    // runs if the module lives that long.
    m_removed = true;
}

void ZVSICommonItem::setDate(double date)
{
    m_date = date;
    dateProcessing();
}

void ZVSICommonItem::setIsStatusItemHighlighted(bool highlighted)
{
    m_isStatusItemHighlighted = highlighted;
    updateComplication();
}

void ZVSICommonItem::dateProcessing()
{
    // A tick the gate would turn away posts nothing: the gate reads nothing but the date and the
    // options, and a later tick asks again.
    if (!m_gatePending && !gateWouldPass(clockOption()))
        return;
    deferGate([this] { baseGate(); });
}

bool ZVSICommonItem::passesEveryTick(quint32 option)
{
    // The seconds flag of a custom format counts only while the custom format is in use; left set
    // on its own, it does not cause a redraw on each tick.
    return (option & RBPrefTimeFormatModel::ShowSeconds)
        || ((option & RBPrefTimeFormatModel::CustomFormatHasSeconds)
            && (option & RBPrefTimeFormatModel::CustomDateFormat));
}

bool ZVSICommonItem::gateWouldPass(quint32 option) const
{
    return passesEveryTick(option) || minuteRuleWouldPass(60);
}

bool ZVSICommonItem::minuteRuleWouldPass(double interval) const
{
    // With 960 as the last recorded minute, 1019.9 gives 59 and fails, while 1020.2 gives 60 and
    // passes. A clock set back to 900.5 gives 60 as well. The recorded value starts at 0, so the
    // first real date passes.
    return std::fabs(std::floor(m_date) - m_genelastDateUpdate) >= interval;
}

void ZVSICommonItem::deferGate(std::function<void()> decision)
{
    // Deferred so that a module never redraws inside the timer's notice.
    m_pendingDecision = std::move(decision);
    if (m_gatePending)
        return;
    m_gatePending = true;
    // Having this as the context object drops the queued call if the module is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The flag is cleared and the decision moved out before it runs, so a decision that
            // defers another one posts a new call and does not overwrite the function being
            // executed.
            m_gatePending = false;
            const std::function<void()> decision = std::exchange(m_pendingDecision, nullptr);
            if (decision)
                decision();
        },
        Qt::QueuedConnection);
}

void ZVSICommonItem::deferMinuteRuleGate(double interval)
{
    if (!m_gatePending && !minuteRuleWouldPass(interval))
        return;
    deferGate([this, interval] {
        // The test before queueing changes nothing; this one records the minute, and it judges the
        // date as it stands when the call runs.
        if (passesMinuteRule(interval))
            updateComplication();
    });
}

void ZVSICommonItem::baseGate()
{
    // While every tick passes, the minute rule is not evaluated and its recorded minute stays old.
    // Once seconds are switched off, the next tick therefore redraws if a minute has gone by since
    // then.
    if (passesEveryTick(clockOption()) || passesMinuteRule())
        updateComplication();
}

bool ZVSICommonItem::passesMinuteRule(double interval)
{
    if (!minuteRuleWouldPass(interval))
        return false;
    // Rounding down to the minute keeps redraws on minute boundaries: a draw at 1037 records 1020,
    // so the next comes at 1080 and not at 1097.
    m_genelastDateUpdate = std::floor(m_date / 60.0) * 60.0;
    return true;
}

// Overrides call this after rebuilding their content, since listeners may render the module as
// soon as the signal arrives.
void ZVSICommonItem::updateComplication()
{
    ++m_updateCount;
    setNeedsDisplay();
    emit contentDidChange();
}

quint32 ZVSICommonItem::clockOption()
{
    RBPrefTimeFormatModel* model = QXPreferencesModel::sharedInstance().clockModel();
    return model ? model->clockTimeAndDateOption() : 0;
}

qreal ZVSICommonItem::itemContentScale() const
{
    // Module bitmaps are always rendered at twice the point size: the panel's icon is published at
    // that scale, and a lower-density screen scales it down smoothly.
    return 2;
}

void ZVSICommonItem::viewDidMoveToWindow()
{
    QXViewLight::viewDidMoveToWindow();
    // Entering a window rebuilds the content whatever the gate says; leaving one does nothing.
    if (window())
        updateComplication();
}

void ZVSICommonItem::drawItem(QPainter&) const { }

QImage ZVSICommonItem::render(qreal scale) const
{
    // A module that has not been laid out has empty bounds and is rendered at its fixed size.
    const QSizeF size = bounds().size().isEmpty() ? moduleSize() : bounds().size();
    QImage image(
        qCeil(size.width() * scale), qCeil(size.height() * scale), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    painter.translate(0, size.height());
    painter.scale(1, -1);
    // Saved around drawItem() so that a transform, clip or composition mode set by the module
    // cannot leak into the recolour pass.
    painter.save();
    drawItem(painter);
    painter.restore();
    if (recolours()) {
        // Source-atop keeps each pixel's coverage and replaces its colour.
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        painter.fillRect(QRectF(QPointF(0, 0), size), QXMenubarColors::sharedInstance().qxStatusLabelColor());
    }
    return image;
}

void ZVSICommonItem::drawRect(QPainter& painter, const QRectF&)
{
    const qreal deviceScale = painter.device() ? painter.device()->devicePixelRatioF() : devicePixelRatioF();
    const qreal scale = deviceScale > 0 ? deviceScale : 1;
    // The module goes through an image of its own because recolouring directly on the widget would
    // also tint the background behind it. The whole module is rendered, whatever part is dirty.
    drawBitmap(painter, bounds(), render(scale));
}

QImage ZVSICommonItem::newBitmap(const QSizeF& pointSize, qreal scale, qreal factor)
{
    // Fractions are cut off twice: 28 by 22 points at scale 2 and factor 1.1 gives 61 by 48
    // pixels. A side that comes to zero yields a null image, which callers must check before
    // painting.
    const int height = int(scale * factor * std::trunc(pointSize.height()));
    const int width = int(scale * factor * std::trunc(pointSize.width()));
    if (width <= 0 || height <= 0)
        return QImage();
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (!image.isNull())
        image.fill(Qt::transparent);
    return image;
}

void ZVSICommonItem::beginBitmapPainter(QPainter& painter, QImage& image, qreal scale)
{
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    // Only the scale is applied, not the oversize factor, so the extra pixels become empty room at
    // the top and right of the drawing.
    painter.translate(0, image.height() / scale);
    painter.scale(1, -1);
}

void ZVSICommonItem::drawBitmap(QPainter& painter, const QRectF& rect, const QImage& image)
{
    if (image.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Moves the origin to the top edge of the rectangle and flips y, as the image would otherwise
    // appear upside down. The image is stretched to the rectangle whatever its pixel size.
    painter.translate(rect.x(), rect.y() + rect.height());
    painter.scale(1, -1);
    painter.drawImage(QRectF(0, 0, rect.width(), rect.height()), image);
    painter.restore();
}

qreal ZVSICommonItem::roundBitmapFactor()
{
    return QXOSVersion::OSVersion() >= 16 ? 1.1 : 1.0;
}

void ZVSICommonItem::drawImageShifted(QPainter& painter) const
{
    QRectF rect(QPointF(0, 0), moduleSize());
    // An oversized bitmap squeezed into the module's size shrinks towards the origin, and the
    // shift makes up for it. For a 28-point module 61 pixels are 30.5 points, so x = 14 lands near
    // 12.9 and ends up near 13.9.
    if (QXOSVersion::OSVersion() >= 16)
        rect.translate(1, 1);
    drawBitmap(painter, rect, imageToDraw());
}
