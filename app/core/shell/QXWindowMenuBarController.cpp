/*
 * Turns a request for the main window into a signal and a call to the opener held by ZVSeams,
 * which can be a plain function wrapped in an adapter.
 */
#include "app/core/shell/QXWindowMenuBarController.h"

#include "app/core/seams/ZVSeams.h"

#include <utility>

QXWindowMenuBarController& QXWindowMenuBarController::sharedInstance()
{
    static QXWindowMenuBarController* instance
        = new QXWindowMenuBarController(); // lives until the process ends
    return *instance;
}

void QXWindowMenuBarController::openWindow()
{
    // Directly connected slots run before the window is opened.
    emit windowOpenRequested();
    ZVSeams::windowOpener().openMainWindow();
}

namespace {
class FunctionWindowOpener final : public ZVWindowOpener {
public:
    explicit FunctionWindowOpener(std::function<void()> open)
        : m_open(std::move(open))
    {
    }
    void openMainWindow() override { m_open(); }

private:
    std::function<void()> m_open;
};
} // namespace

void QXWindowMenuBarController::setOpenWindowHandler(std::function<void()> handler)
{
    // Wrapping an empty function would throw std::bad_function_call at the next opening, so null
    // is passed instead.
    ZVSeams::setWindowOpener(handler ? std::make_unique<FunctionWindowOpener>(std::move(handler)) : nullptr);
}
