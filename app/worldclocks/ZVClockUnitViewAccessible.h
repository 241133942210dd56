#pragma once

#include "app/interfacekit/views/QXAccessibleLeafButton.h"

class ZVClockUnitViewBase;

// A world-clock row or card as assistive tools see it: one button named by its city and time
// (the city and "Delete" in delete-city mode), described by its bottom complications, with no
// children; its press action deletes the clock in delete-city mode and its menu action opens the
// clock's settings pop-up.
class ZVClockUnitViewAccessible : public QXAccessibleLeafButton {
public:
    explicit ZVClockUnitViewAccessible(ZVClockUnitViewBase* row);

    // Makes every row answer through this class. Safe to call any number of times.
    static void install();

    QString text(QAccessible::Text t) const override;
    // Covered by the add-city panel, the row is not read.
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    ZVClockUnitViewBase* row() const;
};
