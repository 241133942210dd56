#include "app/shell/main/ZVApplicationStartup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    const std::unique_ptr<QApplication> app = ZVApplicationStartup::createApplication(argc, argv);
    if (!app)
        return 1;
    ZVApplicationStartup startup;
    if (!startup.claimInstance())
        return 0;
    startup.start();
    return startup.exec();
}
