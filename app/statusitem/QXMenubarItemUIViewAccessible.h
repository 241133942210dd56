#pragma once

#include <QAccessibleWidget>

class QXMenubarItemUIView;

// The status item's own view as assistive tools see it: one button named by the product and its
// modules' labels, without children; both its press and its menu action run the item's action.
class QXMenubarItemUIViewAccessible : public QAccessibleWidget {
public:
    explicit QXMenubarItemUIViewAccessible(QXMenubarItemUIView* view);

    // Makes every status-item view answer through this class. Safe to call any number of times.
    static void install();

    QString text(QAccessible::Text t) const override;
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QStringList actionNames() const override { return { pressAction(), showMenuAction() }; }
    void doAction(const QString& actionName) override;
};
