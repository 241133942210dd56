#pragma once

#include <QAccessibleWidget>

// A view that assistive tools see as one button without children: subclasses give its name and
// actions.
class QXAccessibleLeafButton : public QAccessibleWidget {
public:
    explicit QXAccessibleLeafButton(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Button)
    {
    }

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    // Makes every object of class View answer through Interface. Safe to call any number of times.
    template <class View, class Interface>
    static void installFor()
    {
        static const bool installed = [] {
            QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
                if (auto* view = qobject_cast<View*>(object))
                    return new Interface(view);
                return nullptr;
            });
            return true;
        }();
        (void)installed;
    }
};
