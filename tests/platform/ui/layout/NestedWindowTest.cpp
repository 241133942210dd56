/*
 * Lays out a shown window holding a column of 12 rows with 4 cells each, built purely from
 * constraints, and compares the result with simple arithmetic. Each row hangs from the one before
 * it and each cell from its left neighbour, so an error early in a chain would shift what follows.
 * The window is then made narrower and the same constraints are solved again.
 */
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutEngine.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

using namespace platform;
using A = LayoutAttribute;
using R = LayoutRelation;

namespace {

// A shown window whose content view holds a column of rows of cells, about 300 constraints in all:
// every row tiles under the previous one and its cells share its width equally.
TEST(NestedWindow, ThreeHundredConstraintsTileRowsAndCells)
{
    Window window;
    window.resize(800, 600);
    auto* content = new View;
    window.setContentView(content);
    window.show();
    auto make = [](View* a, A a1, R r, View* b, A a2, double c = 0, float p = 1000) {
        auto* x = LayoutConstraint::create(a, a1, r, b, a2, 1, c);
        // The priority is set before activation, so the constraint already has its final strength
        // when it becomes active.
        x->setPriority(p);
        x->setActive(true);
    };
    auto* column = new View(content);
    make(column, A::Leading, R::Equal, content, A::Leading, 10);
    make(column, A::Trailing, R::Equal, content, A::Trailing, -10);
    make(column, A::Top, R::Equal, content, A::Top, 10);
    make(column, A::Bottom, R::Equal, content, A::Bottom, -10);
    QList<View*> rows;
    QList<QList<View*>> cells;
    for (int r = 0; r < 12; ++r) {
        auto* row = new View(column);
        make(row, A::Leading, R::Equal, column, A::Leading);
        make(row, A::Trailing, R::Equal, column, A::Trailing);
        // The first row hangs from the column's top and later ones from the bottom of the row
        // before. With a gap of 4 and a height of 40, row r starts at 4 + 44r.
        make(row, A::Top, R::Equal, rows.isEmpty() ? column : rows.last(),
            rows.isEmpty() ? A::Top : A::Bottom, 4);
        make(row, A::Height, R::Equal, nullptr, A::NotAnAttribute, 40);
        rows.append(row);
        cells.append(QList<View*>());
        for (int c = 0; c < 4; ++c) {
            auto* cell = new View(row);
            View* previous = cells.last().isEmpty() ? nullptr : cells.last().last();
            make(cell, A::Leading, R::Equal, previous ? previous : row, previous ? A::Trailing : A::Leading,
                4);
            make(cell, A::Top, R::Equal, row, A::Top, 2);
            make(cell, A::Bottom, R::Equal, row, A::Bottom, -2);
            make(cell, A::Width, R::GreaterThanOrEqual, nullptr, A::NotAnAttribute, 30);
            // Equal widths are a wish at 500, below the required minimum of 30 and the trailing
            // pull of 750.
            if (previous)
                make(cell, A::Width, R::Equal, cells.last().first(), A::Width, 0, 500);
            cells.last().append(cell);
        }
        // The last cell must stay inside the row, and the pull at 750 then stretches the cells
        // until they fill it.
        make(cells.last().last(), A::Trailing, R::LessThanOrEqual, row, A::Trailing, -4);
        make(cells.last().last(), A::Trailing, R::Equal, row, A::Trailing, -4, 750);
    }
    make(rows.last(), A::Bottom, R::LessThanOrEqual, column, A::Bottom);
    content->layoutSubtreeIfNeeded();

    // The loops make 25 constraints per row, so 12 x 25 plus the 5 around them gives 305.
    EXPECT_GE(content->layoutEngine()->constraintCount(), 300);
    for (int r = 0; r < 12; ++r) {
        EXPECT_EQ(rows[r]->layoutGeometry(), QRectF(0, 4 + r * 44, 780, 40)) << r;
        // Five gaps of 4 leave 780 - 20 = 760, or 190 per cell.
        for (View* cell : cells[r])
            EXPECT_NEAR(cell->layoutGeometry().width(), (780 - 5 * 4) / 4.0, 1e-6);
        // The right edge of an integer `QRect` is its last pixel, hence the + 1.
        EXPECT_EQ(cells[r].last()->geometry().right() + 1, 780 - 4);
    }
    // Resizing the window lays everything out again.
    window.resize(400, 600);
    content->layoutSubtreeIfNeeded();
    EXPECT_EQ(rows[0]->layoutGeometry().width(), 380);
    EXPECT_NEAR(cells[0][0]->layoutGeometry().width(), (380 - 20) / 4.0, 1e-6);
}

} // namespace
