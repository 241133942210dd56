#pragma once

#include <QPointer>
#include <QWidget>

namespace platform {

// Chains the keyboard focus through the widgets in the order given, skipping null ones.
inline void chainTabOrder(const QList<QWidget*>& widgets)
{
    QWidget* previous = nullptr;
    for (QWidget* widget : widgets) {
        if (!widget)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

// Chains the keyboard focus through the rows in the order given (a list of keys), skipping keys
// without a row: Tab then follows the rows as they show, whatever order they were made in.
template <class Keys, class Rows> void chainTabOrder(const Keys& order, const Rows& rows)
{
    QList<QWidget*> widgets;
    widgets.reserve(order.size());
    for (const auto& key : order)
        widgets.append(rows.value(key));
    chainTabOrder(widgets);
}

} // namespace platform
