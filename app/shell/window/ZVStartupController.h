#pragma once

#include <QObject>
#include <functional>
#include <vector>

// Brings the program up in a fixed order, once, then opens the main window when the kind of
// launch or the settings ask for it. Requests from outside (a second start, a click) that arrive
// before start-up completed are ignored.
class ZVStartupController : public QObject {
    Q_OBJECT
public:
    // The kinds of launch the settings store finds when it starts.
    enum LaunchKind { FirstLaunch = 0, FirstAfterPreviousVersion = 1, SameBuild = 2, NewerBuild = 4 };

    struct Step {
        const char* name;
        std::function<void()> run;
    };
    struct Hooks {
        std::vector<Step> steps; // in creation order
        std::function<int()> launchKind;
        std::function<bool()> isVisibleAtLaunch;
        std::function<void()> openWindow;
        std::function<void()> openWhatsNew;
    };

    explicit ZVStartupController(Hooks hooks, QObject* parent = nullptr);

    void initCustomControl();
    bool isInitComplete() const { return m_isInitComplete; }
    // A reopen request (second start): opens the window once start-up completed.
    void applicationShouldHandleReopen();

private:
    void checkFirstAppUse();
    Hooks m_hooks;
    bool m_isInitComplete = false;
};
