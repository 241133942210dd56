#pragma once

#include "platform/ui/View.h"

#include <QPointer>

namespace platform {

class TouchBar;
class TouchBarItem;

// The strip's surface: lays out the items of one bar in a row, the Escape key's replacement at
// the leading end and the bar's items after it. Buttons keep their width, scrubbers their width
// within their minimum and maximum, and flexible spaces and expanding views share what is left.
// When the row does not fit, the items of the lowest visibility priority are left out first.
class TouchStripView : public View {
    Q_OBJECT
public:
    static constexpr double stripHeight = 30;
    static constexpr double margin = 5;
    static constexpr double spacing = 6;
    static constexpr double escapeGap = 16;

    explicit TouchStripView(QWidget* parent = nullptr);
    ~TouchStripView() override;

    TouchBar* touchBar() const { return m_bar; }
    // Shows the bar's items (the former bar's item views go back to their items).
    void setTouchBar(TouchBar* bar);
    // The items shown now, leading end first (the Escape replacement first when there is one).
    QList<TouchBarItem*> shownItems() const;

    bool isFlipped() const override { return true; }
    void layout() override;

protected:
    void drawRect(QPainter& painter, const QRectF& dirtyRect) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void takeBackViews();
    void placeItems();

    QPointer<TouchBar> m_bar;
    QList<QPointer<TouchBarItem>> m_items;
    QPointer<TouchBarItem> m_escapeItem;
    QList<QPointer<TouchBarItem>> m_shown;
};

} // namespace platform
