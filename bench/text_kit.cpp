/*
 * Times text measurement in separable steps: building attributes alone, building them and
 * measuring a repeated string, and measuring a string that changes on each pass. The text cases
 * take their attributes from the shared QXTextAttribute and hand them to a QXAttributedString,
 * whose bounding size is the result. The label case instead changes a setting in the shared
 * QXFontManager, sends its refresh notice and reads the labels' sizes. Both shared objects outlive
 * a single benchmark, so what they hold carries over to the next. The main function goes through
 * runBenchmarks, which creates the QApplication that fonts and views need before a benchmark
 * starts.
 */
#include "bench/support/BenchMain.h"
// Text of the interface kit: one complication text measured with a freshly built attribute set
// (as a clock face does at each refresh), and a full restyle of 50 labels after a text-size change.
#include "app/interfacekit/fonts/QXFontManager.h"
#include "app/interfacekit/text/QXLabel.h"
#include "app/interfacekit/text/QXTextAttribute.h"
#include "app/interfacekit/text/QXTextLabel.h"
#include "platform/ui/View.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// The string stays the same on each pass, so a size remembered from an earlier pass can be reused.
// The gap to MeasureNewComplicationText shows what such reuse saves.
void MeasureComplicationText(benchmark::State& state)
{
    auto& roles = QXTextAttribute::sharedInstance();
    const QString text = QStringLiteral("San Francisco");
    for (auto _ : state) {
        const QXTextAttributes attributes
            = roles.complicationStandardAttributeIsHorizontalIsLeft(false, true);
        const QSizeF size = QXAttributedString(text, attributes).boundingSize();
        benchmark::DoNotOptimize(size);
    }
}
BENCHMARK(MeasureComplicationText);

void MeasureMonoClockText(benchmark::State& state)
{
    auto& roles = QXTextAttribute::sharedInstance();
    const QString text = QStringLiteral("10:08:45");
    for (auto _ : state) {
        const QXTextAttributes attributes
            = roles.complicationMonoStandardAttributeIsHorizontalIsLeft(true, false);
        const QSizeF size = QXAttributedString(text, attributes).boundingSize();
        benchmark::DoNotOptimize(size);
    }
}
BENCHMARK(MeasureMonoClockText);

// A text never measured before (a clock whose seconds moved): the shaping cost itself.
void MeasureNewComplicationText(benchmark::State& state)
{
    auto& roles = QXTextAttribute::sharedInstance();
    int second = 0;
    for (auto _ : state) {
        const QXTextAttributes attributes
            = roles.complicationStandardAttributeIsHorizontalIsLeft(false, true);
        // The counter is raised before use, so a run measures "San Francisco 1", "San Francisco 2"
        // and so on. Formatting the string is part of the measured time.
        const QString text = QStringLiteral("San Francisco %1").arg(++second);
        const QSizeF size = QXAttributedString(text, attributes).boundingSize();
        benchmark::DoNotOptimize(size);
    }
}
BENCHMARK(MeasureNewComplicationText);

// The baseline for MeasureComplicationText: it makes the same attribute call without measuring, so
// the difference between the two is the cost of the measuring.
void BuildComplicationAttributes(benchmark::State& state)
{
    auto& roles = QXTextAttribute::sharedInstance();
    for (auto _ : state) {
        const QXTextAttributes attributes
            = roles.complicationStandardAttributeIsHorizontalIsLeft(false, true);
        benchmark::DoNotOptimize(attributes);
    }
}
BENCHMARK(BuildComplicationAttributes);

void RestyleFiftyLabelsAfterTextSizeChange(benchmark::State& state)
{
    platform::View pane;
    pane.setFrame(QRectF(0, 0, 400, 1000));
    std::vector<QXLabel*> labels;
    for (int i = 0; i < 50; ++i) {
        auto* label = new QXLabel;
        pane.addSubview(label);
        // Rows are 20 apart and 18 high, so the last label, at 980, ends at 998 and still fits the
        // pane's 1000.
        label->setFrame(QRectF(10, i * 20, 300, 18));
        label->setFont(QFont(QString(), i % 2 ? 13 : 11));
        label->setStringValue(QStringLiteral("Setting number %1").arg(i));
        label->initControl();
        labels.push_back(label);
    }
    auto& manager = QXFontManager::sharedInstance();
    const QString sizes[]
        = { QStringLiteral("NSCTContentSizeCategoryXL"), QStringLiteral("NSCTContentSizeCategoryL") };
    int turn = 0;
    for (auto _ : state) {
        // Alternates XL, L, XL within a run, so each pass after the first sets a category
        // different from the one before it. Repeating one category would not be a text-size
        // change.
        manager.setMacOSPreferredContentSizeCategory(sizes[turn++ % 2]);
        manager.notifyNeedUIRefresh(); // every label restyles and measures its text again
        // Asking each label for its size inside the timed loop also counts measuring that a label
        // may put off until its size is needed.
        for (QXLabel* label : labels)
            benchmark::DoNotOptimize(label->intrinsicContentSize());
    }
}
BENCHMARK(RestyleFiftyLabelsAfterTextSizeChange)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
