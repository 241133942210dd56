/*
 * Keeps one face in step with the timer, the chosen style and the clock given by the host. A new
 * clock or style goes through updateView, which throws the old face away and builds another; ticks
 * go through setDate straight to the face. While the row is hidden, ticks are only stored, and the
 * last one is passed on when it shows again. Changes that affect the seconds end in
 * tellWhetherSecondsShow. removeCustomControl is the end of the view's life: no face is built
 * after it.
 */
#include "app/clockfaces/digital/QXDigitalClockComplicationCommon.h"

#include "app/clockfaces/base/QXComplicationCommonNoTextLayer.h"
#include "app/clockfaces/digital/QXDigitalClockCommon.h"
#include "app/clockfaces/digital/ZVDigitalFaces.h"
#include "app/core/settings/QXPreferencesModel.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/timesource/QXTimer.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/QXBinding.h"
#include "platform/ui/Layer.h"

QXDigitalClockComplicationCommon::QXDigitalClockComplicationCommon(QWidget* parent)
    : QXView(parent)
{
    if (layer())
        layer()->setBackgroundColor(Qt::transparent);
    // No face exists yet, so a date arriving now is only stored; buildClockLayers passes it on.
    // The names must match the declared properties.
    qxbindToObjectWithKeyPath(
        this, QStringLiteral("date"), &QXTimer::sharedTimer(), QStringLiteral("windowDate"));
    // Without a model there is no style to bind to, so the face is built here with the initial
    // value 0, the regular style.
    if (RBPrefAppearanceModel* model = QXPreferencesModel::sharedInstance().worldClockModel())
        qxbindToObjectWithKeyPath(
            this, QStringLiteral("digitalClockType"), model, QStringLiteral("digitalClockType"));
    else
        updateView();
    platform::NotificationCenter::defaultCenter().addObserver(this,
        QString::fromLatin1(ZVNotices::forceUpdateWorldClockComplication),
        [this](const platform::Notification&) { forceUpdateComplication(); });
}

QXDigitalClockComplicationCommon::~QXDigitalClockComplicationCommon() = default;

QXDigitalClockCommon* QXDigitalClockComplicationCommon::clockLayerForType(qint64 type)
{
    // The face is new and has no parent; the caller has to place it or delete it.
    return ZVDigitalFace::forValue(type).makeFace();
}

void QXDigitalClockComplicationCommon::setClock(const ZVShownClock& clock)
{
    m_clock = clock;
    updateView();
}

void QXDigitalClockComplicationCommon::clockDidChange(const ZVShownClock& clock)
{
    // The face stays and is not redrawn here, unlike in setClock. The seconds are reported again
    // because the new record may carry other options.
    m_clock = clock;
    if (m_face)
        m_face->clockDidChange(clock);
    tellWhetherSecondsShow();
}

void QXDigitalClockComplicationCommon::setDigitalClockType(qint64 type)
{
    m_digitalClockType = type;
    updateView();
}

void QXDigitalClockComplicationCommon::updateView()
{
    if (m_removed)
        return;
    removeClockLayers();
    buildClockLayers();
    // buildClockLayers has already given the face the date, which it could only store without a
    // record; setClock now draws the text and settles that date.
    if (m_face)
        m_face->setClock(m_clock);
    tellWhetherSecondsShow();
}

void QXDigitalClockComplicationCommon::tellWhetherSecondsShow()
{
    // The pointer is tested before it is used. A hidden or removed view, or a face without a
    // record, reports no seconds.
    m_secondsShown.set(!m_removed && m_isActiveVisible && m_face && m_face->modelData() && m_face->showsSeconds());
}

void QXDigitalClockComplicationCommon::buildClockLayers()
{
    QXDigitalClockCommon* face = clockLayerForType(m_digitalClockType);
    // The face must be inside this view before the constraints between the two are made.
    addSubview(face);
    face->initCustomControl();
    QXViewLight::addEdgeToEdgeConstraintsForSuperviewSubview(this, face);
    // Set before the next call, which reaches the face through m_face.
    m_face = face;
    updateComplication();
}

void QXDigitalClockComplicationCommon::removeClockLayers()
{
    if (!m_face)
        return;
    m_face->removeCustomControl();
    QXViewLight::removeView(m_face);
    m_face->deleteLater();
    // deleteLater leaves the object alive for now, so the pointer is cleared by hand to keep later
    // calls away from the old face.
    m_face = nullptr;
}

void QXDigitalClockComplicationCommon::setDate(double date)
{
    m_date = date;
    // The face queues its own redraw when the tick needs one; handing it the date at once spares
    // every row a queued turn on the ticks (nearly all) that change nothing.
    if (m_isActiveVisible && !m_removed)
        updateComplication();
}

void QXDigitalClockComplicationCommon::updateComplication()
{
    if (m_face)
        m_face->setDate(m_date);
}

void QXDigitalClockComplicationCommon::setIsActiveVisible(bool visible)
{
    if (visible == m_isActiveVisible)
        return;
    m_isActiveVisible = visible;
    // Reported in both directions, so hiding a row withdraws its seconds and showing it brings
    // them back.
    tellWhetherSecondsShow();
    if (visible)
        updateComplication();
}

void QXDigitalClockComplicationCommon::forceUpdateComplication()
{
    // The options may have changed, and with them the seconds shown.
    tellWhetherSecondsShow();
    // A full refresh rather than a new text, because hiding separators changes the width the fonts
    // are fitted to.
    if (m_clock.record && m_isActiveVisible && m_face)
        m_face->refreshLayer();
}

void QXDigitalClockComplicationCommon::removeCustomControl()
{
    // The bindings go first, so that no tick or new style arrives while the face is taken down.
    qxunbindToObjectWithKeyPath(this, QStringLiteral("date"));
    qxunbindToObjectWithKeyPath(this, QStringLiteral("digitalClockType"));
    removeClockLayers();
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    m_removed = true;
    // With m_face cleared and m_removed set, this reports that no seconds are shown.
    tellWhetherSecondsShow();
}

QString QXDigitalClockComplicationCommon::qxDescription() const
{
    return m_face ? m_face->qxDescription() : QString();
}

void QXDigitalClockComplicationCommon::qxUINeedRefresh()
{
    // The base class refreshes first, so a background it may set is replaced by the clear one
    // below.
    QXView::qxUINeedRefresh();
    if (layer())
        layer()->setBackgroundColor(Qt::transparent);
    if (m_face)
        m_face->refreshLayer();
}

void QXDigitalClockComplicationCommon::qxUINeedRefreshDueToDynamicFont()
{
    // A font change can leave the width as it was, and a layout pass would then keep the old
    // fonts.
    if (m_face)
        m_face->refreshLayer();
}

void QXDigitalClockComplicationCommon::qxUINeedRefreshDueToScreenDidUpdate()
{
    if (m_face)
        m_face->refreshLayer();
}
