#include "bench/support/BenchMain.h"
// Repainting a view that hosts 50 layers: shapes, rounded backgrounds with borders, a gradient
// and text, as a clock face or a calendar month uses them. Measured: a full repaint with cold
// caches (every layer drawn again), a full repaint with warm caches (nothing changed), and the
// repaint after one small layer moves (only its old and new rectangles).
#include "platform/ui/GradientLayer.h"
#include "platform/ui/Layer.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/TextLayer.h"
#include "platform/ui/View.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <cmath>

using namespace platform;

namespace {

// Painted as a subview is on screen: Qt does not clear the area under a view first.
constexpr QWidget::RenderFlags asSubview = QWidget::DrawChildren;

Layer* buildLayers(View& view)
{
    view.setLayoutGeometry(QRectF(0, 0, 400, 300));
    view.setWantsLayer(true);
    Layer* root = view.layer();
    root->setBackgroundColor(QColor(40, 40, 40));
    for (int i = 0; i < 50; ++i) {
        const double x = 10 + (i % 10) * 38, y = 10 + (i / 10) * 56;
        Layer* layer = nullptr;
        switch (i % 5) {
        case 0: {
            auto* shape = new ShapeLayer;
            QPainterPath path;
            path.addEllipse(QRectF(0, 0, 30, 30));
            shape->setPath(path);
            shape->setFillColor(QColor(67, 197, 39));
            layer = shape;
            break;
        }
        case 1: {
            auto* hand = new ShapeLayer;
            QPainterPath path;
            path.addRoundedRect(QRectF(13, 0, 4, 30), 2, 2);
            hand->setPath(path);
            hand->setFillColor(Qt::white);
            hand->setRotation(-M_PI / 3 * i);
            layer = hand;
            break;
        }
        case 2: {
            auto* text = new TextLayer;
            text->setString(QString::number(i));
            QFont font;
            font.setPixelSize(14);
            text->setFont(font);
            layer = text;
            break;
        }
        case 3: {
            auto* gradient = new GradientLayer;
            gradient->setColors({ QColor(255, 143, 10), QColor(246, 70, 52) });
            layer = gradient;
            break;
        }
        default:
            layer = new Layer;
            layer->setBackgroundColor(QColor(51, 51, 51, 240));
            layer->setCornerRadius(6);
            layer->setBorderWidth(1);
            layer->setBorderColor(QColor(255, 255, 255, 80));
            break;
        }
        layer->setAnchorPoint(QPointF(0.5, 0.5));
        layer->setBounds(QRectF(0, 0, 30, 30));
        layer->setPosition(QPointF(x + 15, y + 15));
        root->addSublayer(layer);
    }
    // The small layer that moves.
    auto* dot = new Layer;
    dot->setBackgroundColor(QColor(255, 204, 0));
    dot->setAnchorPoint(QPointF(0, 0));
    dot->setFrame(QRectF(200, 150, 10, 10));
    root->addSublayer(dot);
    return dot;
}

void BM_Repaint50LayersColdCaches(benchmark::State& state)
{
    View view;
    buildLayers(view);
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        for (Layer* layer : view.layer()->sublayers())
            layer->setNeedsDisplay();
        view.render(&image, QPoint(), QRegion(), asSubview);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_Repaint50LayersColdCaches)->Unit(benchmark::kMicrosecond);

void BM_Repaint50LayersWarmCaches(benchmark::State& state)
{
    View view;
    buildLayers(view);
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    view.render(&image);
    for (auto _ : state) {
        view.render(&image, QPoint(), QRegion(), asSubview);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_Repaint50LayersWarmCaches)->Unit(benchmark::kMicrosecond);

// The paint that follows moving one 10 x 10 layer: the region is what the move asked the view to
// repaint (its old and new rectangles), as the window system would pass it on.
void BM_MoveOneSmallLayer(benchmark::State& state)
{
    View view;
    Layer* dot = buildLayers(view);
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    view.render(&image);
    bool right = false;
    for (auto _ : state) {
        state.PauseTiming();
        const QRect before = dot->rectInHost();
        right = !right;
        dot->setPosition(QPointF(right ? 230 : 200, 150));
        const QRegion region = QRegion(before) + dot->rectInHost();
        state.ResumeTiming();
        view.render(&image, QPoint(), region, asSubview);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_MoveOneSmallLayer)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
