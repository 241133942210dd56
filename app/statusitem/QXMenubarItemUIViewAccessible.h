#pragma once

#include "app/interfacekit/views/QXAccessibleLeafButton.h"

class QXMenubarItemUIView;

// The status item's own view as assistive tools see it: one button named by the product and its
// modules' labels, without children; both its press and its menu action run the item's action.
class QXMenubarItemUIViewAccessible : public QXAccessibleLeafButton {
public:
    explicit QXMenubarItemUIViewAccessible(QXMenubarItemUIView* view);

    // Makes every status-item view answer through this class. Safe to call any number of times.
    static void install();

    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override { return { pressAction(), showMenuAction() }; }
    void doAction(const QString& actionName) override;
};
