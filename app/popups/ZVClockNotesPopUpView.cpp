/*
 * Two self-drawn views for pop-ups, one with a clock's name and notes and one with a day's events,
 * plus the holder that hands either of them to a pop-up. Each constructor gathers its strings and
 * sizes the view from them, so drawRect only lays out what is stored and has to keep to the
 * paddings the size was computed with. makeContent wraps a new view without a parent in
 * ViewContent, which deletes it as long as no parent widget has taken it over.
 */
#include "app/popups/ZVClockNotesPopUpView.h"

#include "app/core/texts/QXMessagesObject.h"
#include "app/core/support/WorldClockRecord.h"
#include "app/core/worldclocks/ZVWorldClocksModel.h"
#include "app/interfacekit/fonts/QXFont.h"
#include "app/interfacekit/palette/QXColor.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>
#include <QTimeZone>

namespace {
constexpr double kPadding = 12;
constexpr double kTitleHeight = 20;

QFont titleFont()
{
    return QXFont::fontForTextWithWeightForSizeIsBold(0.3f, 13, true);
}
// Used both to measure the notes and to draw them; if the two differed, lines would wrap elsewhere
// than the height allows for.
QFont bodyFont()
{
    return QXFont::fontForTextWithWeightForSizeIsBold(0, 12, false);
}

// Draws the title line at the top of a pop-up of the given width and leaves the painter set to the
// body font; returns the side the text lines up to.
Qt::Alignment drawTitle(QPainter& painter, double width, const QString& title)
{
    const Qt::Alignment side = QXViewLight::isInterfaceRightToLeft() ? Qt::AlignRight : Qt::AlignLeft;
    painter.setFont(titleFont());
    painter.setPen(QXColor::qxLabelColor());
    platform::View::drawText(painter, QRectF(kPadding, kPadding, width - 2 * kPadding, kTitleHeight),
        static_cast<int>(side | Qt::AlignVCenter), title);
    painter.setFont(bodyFont());
    return side;
}

// Holds a view for the pop-up and deletes it on teardown.
template <typename ViewType> class ViewContent : public QXPopUpHostedContent {
public:
    explicit ViewContent(ViewType* view)
        : m_view(view)
    {
    }
    ~ViewContent() override
    {
        // A view placed in a pop-up goes with its window; one never placed goes with this.
        if (m_view && !m_view->parentWidget())
            delete m_view.data();
    }
    platform::View* view() const override { return m_view; }
    // Clears the pointer before letting the view go, so the destructor finds nothing left to
    // delete. deleteLater puts the deletion off to the event loop, in case the call comes from one
    // of the view's own event handlers.
    void removeCustomControl() override
    {
        if (!m_view)
            return;
        ViewType* view = m_view;
        m_view = nullptr;
        view->removeFromSuperview();
        view->deleteLater();
    }

private:
    QPointer<ViewType> m_view;
};
} // namespace

// An identifier without a record leaves the notes empty, which is drawn as the "No notes" line.
ZVClockNotesPopUpView::ZVClockNotesPopUpView(const QString& identifier, QWidget* parent)
    : QXViewLight(parent)
{
    const ZVWorldClocksModel& model = ZVWorldClocksModel::sharedInstance();
    m_title = model.cityNameFor(identifier);
    if (const std::optional<QVariantMap> record = model.recordForBundleIdentifier(identifier))
        m_notes = record->value(QString::fromLatin1(WorldClockRecord::notesKey)).toString();
    setTranslatesAutoresizingMaskIntoConstraints(true);
    // Has to follow the notes, since preferredHeight measures them.
    setLayoutGeometry(QRectF(0, 0, kWidth, preferredHeight()));
    setAccessibleName(m_title);
}

ZVClockNotesPopUpView::ZVClockNotesPopUpView(const QString& title, const QString& notes, QWidget* parent)
    : QXViewLight(parent)
    , m_title(title)
    , m_notes(notes)
{
    setTranslatesAutoresizingMaskIntoConstraints(true);
    setLayoutGeometry(QRectF(0, 0, kWidth, preferredHeight()));
    setAccessibleName(m_title);
}

// Adds the fixed parts, 12 + 20 + 4 + 12 = 48, to the text's height when wrapped to 260 - 24 =
// 236. Text 30 high gives 78; the text's share stops at 400, so the view is never taller than 448.
// Empty notes are measured as one line of placeholder text.
double ZVClockNotesPopUpView::preferredHeight() const
{
    const QFontMetricsF metrics(bodyFont());
    const QString text = m_notes.isEmpty() ? QStringLiteral("No notes") : m_notes;
    const QRectF needed
        = metrics.boundingRect(QRectF(0, 0, kWidth - 2 * kPadding, 10000), Qt::TextWordWrap, text);
    return std::ceil(kPadding + kTitleHeight + 4 + std::min(needed.height(), 400.0) + kPadding);
}

void ZVClockNotesPopUpView::drawRect(QPainter& painter, const QRectF&)
{
    const double w = layoutGeometry().width();
    const Qt::Alignment side = drawTitle(painter, w, m_title);
    const bool empty = m_notes.isEmpty();
    painter.setPen(empty ? QXColor::qxTertiaryLabelColor() : QXColor::qxSecondaryLabelColor());
    const QString text = empty ? QXMessagesObject::QXLocalizeString(QStringLiteral("No notes")) : m_notes;
    // Takes off the same 48 that preferredHeight added: a view 78 high leaves 30 for the text.
    drawText(painter,
        QRectF(kPadding, kPadding + kTitleHeight + 4, w - 2 * kPadding,
            layoutGeometry().height() - 2 * kPadding - kTitleHeight - 4),
        static_cast<int>(side | Qt::AlignTop | Qt::TextWordWrap), text);
}

std::unique_ptr<QXPopUpHostedContent> ZVClockNotesPopUpView::makeContent(const QString& identifier)
{
    return std::make_unique<ViewContent<ZVClockNotesPopUpView>>(new ZVClockNotesPopUpView(identifier));
}

QXEventsPopUpListView::QXEventsPopUpListView(const QVariantList& events, platform::Date day, QWidget* parent)
    : QXViewLight(parent)
{
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(
        static_cast<qint64>(day.secondsSince1970 * 1000), QTimeZone::systemTimeZone());
    m_title = QLocale().toString(date.date(), QLocale::LongFormat);
    // Each event adds a line, even one without a title, so the row count equals the event count.
    for (const QVariant& value : events) {
        const QVariantMap event = value.toMap();
        QString line = event.value(QStringLiteral("title")).toString();
        // An event without the "isAllDay" key counts as timed. If its start does not convert to a
        // number, the title stands alone.
        if (!event.value(QStringLiteral("isAllDay")).toBool()) {
            const QVariant start = event.value(QStringLiteral("startDate"));
            if (start.canConvert<double>()) {
                const QDateTime at = QDateTime::fromMSecsSinceEpoch(
                    static_cast<qint64>(start.toDouble() * 1000), QTimeZone::systemTimeZone());
                line = QLocale().toString(at.time(), QLocale::ShortFormat) + QStringLiteral("  ") + line;
            }
        }
        m_lines.append(line);
    }
    setTranslatesAutoresizingMaskIntoConstraints(true);
    // Three events give 24 + 20 + 3 * 20 = 104.
    setLayoutGeometry(QRectF(0, 0, kWidth, 2 * kPadding + kTitleHeight + kRowHeight * m_lines.size()));
}

void QXEventsPopUpListView::drawRect(QPainter& painter, const QRectF&)
{
    const double w = layoutGeometry().width();
    const Qt::Alignment side = drawTitle(painter, w, m_title);
    painter.setPen(QXColor::qxSecondaryLabelColor());
    // Rows begin right below the title band, at 32. With three events the last one ends at 92,
    // which leaves the bottom padding of 12.
    double y = kPadding + kTitleHeight;
    for (const QString& line : m_lines) {
        drawText(painter, QRectF(kPadding, y, w - 2 * kPadding, kRowHeight),
            static_cast<int>(side | Qt::AlignVCenter), line);
        y += kRowHeight;
    }
}

std::unique_ptr<QXPopUpHostedContent> QXEventsPopUpListView::makeContent(
    const QVariantList& events, platform::Date day)
{
    return std::make_unique<ViewContent<QXEventsPopUpListView>>(new QXEventsPopUpListView(events, day));
}
