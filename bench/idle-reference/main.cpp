// The yardstick of bench/idle: the least a Qt program that wakes once a second can cost. A GUI
// application object (so it holds a display connection like Zonavia) and one repeating timer
// whose callback does nothing.
//
// An optional argument holds that many kilobytes of private memory, written once and then left
// alone: on some virtual machines each wake costs more the more memory a program holds, and this
// tells that cost apart from the work a program does when it wakes. Small pages, as a heap has.
#include <QGuiApplication>
#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <sys/mman.h>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const size_t held = argc > 1 ? size_t(std::strtoull(argv[1], nullptr, 10)) * 1024 : 0;
    if (held > 0) {
        void* memory = mmap(nullptr, held, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory != MAP_FAILED) {
            madvise(memory, held, MADV_NOHUGEPAGE);
            std::memset(memory, 1, held);
        }
    }
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [] {});
    timer.start(1000);
    return app.exec();
}
