#include "platform/ui/ModalActivation.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace platform {

namespace {

// Whether the window-modal widget blocks the window: the window is one of its parents' windows.
bool blocks(const QWidget* modal, const QWidget* window)
{
    for (const QWidget* parent = modal->parentWidget(); parent; parent = parent->window()->parentWidget()) {
        if (parent->window() == window)
            return true;
    }
    return false;
}

} // namespace

void keepActivationInModalWindows()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* focused) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!focused || !modal || !modal->isVisible() || modal->windowModality() != Qt::WindowModal)
            return;
        const auto windows = QApplication::topLevelWidgets();
        const auto it = std::find_if(windows.cbegin(), windows.cend(),
            [focused](const QWidget* window) { return window->windowHandle() == focused; });
        if (it == windows.cend() || !blocks(modal, *it))
            return;
        // After the change of focus that is under way, not within it.
        QMetaObject::invokeMethod(
            modal,
            [target = QPointer<QWidget>(modal)] {
                if (target && target->isVisible())
                    target->activateWindow();
            },
            Qt::QueuedConnection);
    });
}

} // namespace platform
