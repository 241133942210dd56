#include "widgets/calendar/WidgetDateView.h"

#include "widgets/calendar/ExtenderView.h"

namespace calendarwidget {

using platform::WKView;

WidgetDateView::WidgetDateView(platform::Date d)
    : dateModel(std::make_shared<DisplayDateModel>())
    , date(d)
{
    dateModel->dateStyle = DateStyle::shortdaynameanddaynumber;
    dateModel->dateFormatter.dateformat = DateStyle::shortdaynameanddaynumber;
    dateModel->dateFormatter.applyDateStyle();
    // Today's texts first, then the entry's: an entry of today publishes nothing new.
    dateModel->date = platform::Date::now();
    dateModel->updateDateStringBottom();
    dateModel->updateDateStringTop();
    dateModel->date = d;
    dateModel->updateDateStringBottom();
    dateModel->updateDateStringTop();
}

WKView WidgetDateView::body() const
{
    QList<WKView> lines;
    if (DateStyleCoding::hasTopText(dateModel->dateStyle))
        // QString::toUpper is the Unicode default mapping, the same in every locale.
        lines.append(WKView::text(
            dateModel->dateStringTop.toUpper(), { topFontSize, platform::FontWeight::Semibold }));
    lines.append(
        WKView::text(dateModel->dateStringBottom, { bottomFontSize, platform::FontWeight::Semibold }));
    return WKView::zstack(
        { ExtenderView::body(), WKView::vstack(lines, platform::HorizontalAlignment::Center, 0) });
}

} // namespace calendarwidget
