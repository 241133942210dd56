// A second yardstick of bench/idle: the least a Qt Widgets program costs that repaints five small
// seconds hands once a second, each on its own dial of the starter clocks' size, repainting only
// the strip the hand sweeps. What Zonavia costs beyond it is its own.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cmath>

namespace {

class Dial : public QWidget {
public:
    using QWidget::QWidget;
    void tick()
    {
        const QRectF before = sweep(m_second);
        ++m_second;
        update((before | sweep(m_second)).toAlignedRect().adjusted(-2, -2, 2, 2));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(5, 5, 42, 42));
        painter.setPen(QPen(Qt::red, 1));
        painter.drawLine(hand(m_second));
    }

private:
    static QLineF hand(int second)
    {
        const double a = second * M_PI / 30;
        return QLineF(26, 26, 26 + 18 * std::sin(a), 26 - 18 * std::cos(a));
    }
    static QRectF sweep(int second) { return QRectF(hand(second).p1(), hand(second).p2()).normalized(); }
    int m_second = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(320, 330);
    QList<Dial*> dials;
    for (int i = 0; i < 5; ++i) {
        auto* dial = new Dial(&window);
        dial->setGeometry(130, 10 + 62 * i, 52, 52);
        dials.append(dial);
    }
    window.show();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&dials] {
        for (Dial* dial : dials)
            dial->tick();
    });
    timer.start(1000);
    return app.exec();
}
