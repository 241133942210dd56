/*
 * Builds trees of views tied together by constraints and times the layout pass that follows a
 * change. Window provides the grid for two benchmarks: one activates a new grid on each pass, the
 * other edits a single constant in a grid already solved. Label provides the list case, where a
 * new text can change the intrinsic size and so call for a new layout. In each case the views and
 * constraints are built first, then activated, then laid out through layoutSubtreeIfNeeded(). The
 * two update benchmarks do a first layout before their loop, so that they measure updates alone.
 */
#include "bench/support/BenchMain.h"
// Constraint layout of a window of nested views with about 300 constraints: solving it from
// scratch, and again after one constant edit; and a tick of a stack of 200 labels whose texts all
// change, as a list of clocks does every second.
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutEngine.h"
#include "platform/ui/View.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>

using namespace platform;
using A = LayoutAttribute;
using R = LayoutRelation;

namespace {

// A content view holding a column of rows; each row holds cells laid out leading to trailing with
// equal widths at a lower priority, minimum widths, and a last cell that may shrink.
struct Window {
    std::unique_ptr<View> root = std::make_unique<View>();
    // With the default 12 rows of 4 cells this list holds 305 constraints: 4 for the column, 25
    // for each row and 1 that closes the column.
    QList<LayoutConstraint*> constraints;
    LayoutConstraint* firstRowHeight = nullptr;

    // States that a's attribute relates to m times b's attribute plus c. The default priority of
    // 1000 makes it required. The constraint is merely recorded here and takes effect in
    // activate(), by which time its priority is set.
    LayoutConstraint* make(View* a, A a1, R r, View* b, A a2, double m = 1, double c = 0, float p = 1000)
    {
        auto* x = LayoutConstraint::create(a, a1, r, b, a2, m, c);
        x->setPriority(p);
        constraints.append(x);
        return x;
    }

    explicit Window(int rows = 12, int cells = 4)
    {
        root->setLayoutGeometry(QRectF(0, 0, 800, 600));
        auto* column = new View(root.get());
        make(column, A::Leading, R::Equal, root.get(), A::Leading, 1, 10);
        // Trailing and bottom offsets are negative because they point inwards: in a root 800 wide
        // the column runs from 10 to 790.
        make(column, A::Trailing, R::Equal, root.get(), A::Trailing, 1, -10);
        make(column, A::Top, R::Equal, root.get(), A::Top, 1, 10);
        make(column, A::Bottom, R::Equal, root.get(), A::Bottom, 1, -10);
        View* previousRow = nullptr;
        for (int r = 0; r < rows; ++r) {
            auto* row = new View(column);
            make(row, A::Leading, R::Equal, column, A::Leading);
            make(row, A::Trailing, R::Equal, column, A::Trailing);
            // The first row hangs from the column's top and each later one from the bottom of the
            // row above, so the tops lie at 4, 48, 92 and so on within the column.
            make(row, A::Top, R::Equal, previousRow ? previousRow : column, previousRow ? A::Bottom : A::Top,
                1, 4);
            auto* h = make(row, A::Height, R::Equal, nullptr, A::NotAnAttribute, 1, 40);
            // The first row's height is the one kept for editing because the other rows hang below
            // it: going from 40 to 44 moves the eleven rows under it by 4.
            if (!firstRowHeight)
                firstRowHeight = h;
            View* previousCell = nullptr;
            View* firstCell = nullptr;
            for (int c = 0; c < cells; ++c) {
                auto* cell = new View(row);
                make(cell, A::Leading, R::Equal, previousCell ? previousCell : row,
                    previousCell ? A::Trailing : A::Leading, 1, 4);
                make(cell, A::Top, R::Equal, row, A::Top, 1, 2);
                make(cell, A::Bottom, R::Equal, row, A::Bottom, 1, -2);
                make(cell, A::Width, R::GreaterThanOrEqual, nullptr, A::NotAnAttribute, 1, 30);
                // Priority 500 lets equal widths give way to the required minimum of 30 and to the
                // stronger pull on the last cell.
                if (firstCell)
                    make(cell, A::Width, R::Equal, firstCell, A::Width, 1, 0, 500);
                else
                    firstCell = cell;
                previousCell = cell;
            }
            // The required limit keeps the last cell inside the row, and the 750 equality draws it
            // out to that limit. In a row 780 wide, the gaps take 20 and the four cells get 190
            // each.
            make(previousCell, A::Trailing, R::LessThanOrEqual, row, A::Trailing, 1, -4);
            make(previousCell, A::Trailing, R::Equal, row, A::Trailing, 1, -4, 750);
            previousRow = row;
        }
        // An inequality, because the rows do not fill the column: twelve rows of 44 with their
        // gaps need 528 of its 580.
        make(previousRow, A::Bottom, R::LessThanOrEqual, column, A::Bottom);
    }
    void activate() { LayoutConstraint::activate(constraints); }
};

void BM_SolveFromScratch(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<Window>();
        // Asks for the engine while the clock is paused, so that any set-up this call does is not
        // counted as solving.
        window->root->layoutEngine();
        state.ResumeTiming();
        window->activate();
        window->root->layoutSubtreeIfNeeded();
        state.PauseTiming();
        state.counters["constraints"] = window->root->layoutEngine()->constraintCount();
        // The count is read before this line because the engine is reached through the window.
        // Taking the tree down also falls in the pause.
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SolveFromScratch)->Unit(benchmark::kMicrosecond);

void BM_OneConstantEdit(benchmark::State& state)
{
    Window window;
    window.activate();
    window.root->layoutSubtreeIfNeeded();
    double height = 40;
    for (auto _ : state) {
        // Starts from the 40 the rows were built with, so the first pass sets 44 and each pass is
        // a real change.
        height = height == 40 ? 44 : 40;
        window.firstRowHeight->setConstant(height);
        window.root->layoutSubtreeIfNeeded();
    }
    state.counters["constraints"] = window.root->layoutEngine()->constraintCount();
}
BENCHMARK(BM_OneConstantEdit)->Unit(benchmark::kMicrosecond);

// A one-line label sized by its text, as the clock rows use them.
class Label : public View {
public:
    void setText(const QString& text)
    {
        if (text == m_text)
            return;
        m_text = text;
        const double width = QFontMetricsF(font()).horizontalAdvance(m_text);
        // A text of the same width needs a repaint but no new layout. The new width is stored
        // before the invalidation because intrinsicContentSize() reads m_width.
        if (width != m_width) {
            m_width = width;
            invalidateIntrinsicContentSize();
        }
        setNeedsDisplay();
    }
    // Rounds up so that a fraction of a pixel is not cut off: a width of 61.2 becomes 62. The
    // height depends on the font alone, so a new text does not move the labels below.
    QSizeF intrinsicContentSize() const override
    {
        return QSizeF(std::ceil(m_width), std::ceil(QFontMetricsF(font()).height()));
    }

protected:
    void drawRect(QPainter& painter, const QRectF&) override { painter.drawText(QPointF(0, 2), m_text); }

private:
    QString m_text;
    double m_width = 0;
};

void BM_LabelStackTick(benchmark::State& state)
{
    View root;
    root.setLayoutGeometry(QRectF(0, 0, 400, 4000));
    QList<Label*> labels;
    QList<LayoutConstraint*> constraints;
    View* previous = nullptr;
    for (int i = 0; i < 200; ++i) {
        auto* label = new Label;
        root.addSubview(label);
        label->setText(QStringLiteral("10:00:00 Place %1").arg(i));
        // Three constraints a label, 600 in total, and none sets a size: width and height are left
        // to the label's intrinsic size.
        constraints << LayoutConstraint::create(label, A::Leading, R::Equal, &root, A::Leading, 1, 8)
                    << LayoutConstraint::create(label, A::Top, R::Equal, previous ? previous : &root,
                           previous ? A::Bottom : A::Top, 1, 2)
                    << LayoutConstraint::create(
                           label, A::Trailing, R::LessThanOrEqual, &root, A::Trailing, 1, -8);
        labels.append(label);
        previous = label;
    }
    LayoutConstraint::activate(constraints);
    root.layoutSubtreeIfNeeded();
    int second = 0;
    for (auto _ : state) {
        second = (second + 1) % 60;
        // Proportional digits: many of the texts change width, some do not.
        const QString time = QStringLiteral("10:%1:%2")
                                 .arg(second / 7, 2, 10, QLatin1Char('0'))
                                 .arg(second, 2, 10, QLatin1Char('0'));
        // The texts are all set before the single layout call, so one pass covers the changes of
        // the 200 labels together.
        for (int i = 0; i < labels.size(); ++i)
            labels[i]->setText(time + QStringLiteral(" Place %1").arg(i));
        root.layoutSubtreeIfNeeded();
    }
    state.counters["constraints"] = root.layoutEngine()->solver().constraintCount();
}
BENCHMARK(BM_LabelStackTick)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
