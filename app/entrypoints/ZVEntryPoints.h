#pragma once

#include <QObject>
#include <functional>

class ZVOutsideEntryPoint;

// Sets up the ways into the program from outside the main window: the global hot key (installed
// as the core's hot-key registrar), the session-bus object and the shortcut dispatcher. Call once
// at start-up, after the core seams and before JTWShortcutsRecorder::registerActionKeyFromInit,
// with the functions that open or close the main window and that only open it.
class ZVEntryPoints {
public:
    struct Installed {
        ZVOutsideEntryPoint* busObject = nullptr; // child of the given parent
        bool busNameClaimed = false;
    };
    static Installed install(
        std::function<void()> toggleWindow, std::function<void()> openWindow, QObject* parent);
};
