// A second yardstick of bench/idle: the least a Qt Widgets program costs that repaints five small
// seconds hands once a second, each on its own dial of the starter clocks' size. Each dial keeps
// its face as a picture, is opaque (Qt repaints it without its parent) and repaints only the strip
// the hand sweeps: a copy of that part of the face and one antialiased line. What Zonavia costs
// beyond it is its own.
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cmath>

namespace {

class Dial : public QWidget {
public:
    explicit Dial(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void tick()
    {
        const QRectF before = sweep(m_second);
        ++m_second;
        update((before | sweep(m_second)).toAlignedRect().adjusted(-2, -2, 2, 2));
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (m_face.size() != size() * devicePixelRatio()) {
            m_face = QPixmap(size() * devicePixelRatio());
            m_face.setDevicePixelRatio(devicePixelRatio());
            m_face.fill(palette().window().color());
            QPainter face(&m_face);
            face.setRenderHint(QPainter::Antialiasing);
            face.setPen(Qt::NoPen);
            face.setBrush(Qt::white);
            face.drawEllipse(QRectF(5, 5, 42, 42));
        }
        QPainter painter(this);
        const QRect exposed = event->rect();
        painter.drawPixmap(exposed, m_face,
            QRectF(exposed.topLeft() * devicePixelRatio(), exposed.size() * devicePixelRatio()).toRect());
        painter.setRenderHint(QPainter::Antialiasing);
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
    QPixmap m_face;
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
