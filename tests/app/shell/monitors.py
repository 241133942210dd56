#!/usr/bin/env python3
"""Splits the X screen into monitors, as a desktop with several monitors shows them, in place of
those set before. The server keeps them (it must not reset when its clients leave: -noreset).

Usage: monitors.py NAME:X:Y:WIDTH:HEIGHT...   (a name starting with "*" is the primary monitor)
The first monitor takes the screen's output.
"""
import ctypes
import sys

x11 = ctypes.CDLL("libX11.so.6")
xrandr = ctypes.CDLL("libXrandr.so.2")


class MonitorInfo(ctypes.Structure):
    _fields_ = [("name", ctypes.c_ulong), ("primary", ctypes.c_int), ("automatic", ctypes.c_int),
                ("noutput", ctypes.c_int), ("x", ctypes.c_int), ("y", ctypes.c_int),
                ("width", ctypes.c_int), ("height", ctypes.c_int), ("mwidth", ctypes.c_int),
                ("mheight", ctypes.c_int), ("outputs", ctypes.POINTER(ctypes.c_ulong))]


x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
xrandr.XRRGetMonitors.restype = ctypes.POINTER(MonitorInfo)
xrandr.XRRGetMonitors.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]
xrandr.XRRSetMonitor.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(MonitorInfo)]
xrandr.XRRDeleteMonitor.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong]


def monitors():
    count = ctypes.c_int()
    found = xrandr.XRRGetMonitors(display, root, 0, ctypes.byref(count))
    return [found[i] for i in range(count.value)]


display = x11.XOpenDisplay(None)
if not display:
    sys.exit("monitors.py: no X display")
root = x11.XDefaultRootWindow(display)
for monitor in monitors():
    if not monitor.automatic:
        xrandr.XRRDeleteMonitor(display, root, monitor.name)
x11.XSync(display, 0)
first = monitors()[0]
if first.noutput < 1:
    sys.exit("monitors.py: the screen has no output")
output = (ctypes.c_ulong * 1)(first.outputs[0])
for index, spec in enumerate(sys.argv[1:]):
    name, x, y, width, height = spec.split(":")
    monitor = MonitorInfo(x11.XInternAtom(display, name.lstrip("*").encode(), 0), int(name.startswith("*")), 0,
                          1 if index == 0 else 0, int(x), int(y), int(width), int(height),
                          int(width) * 254 // 960, int(height) * 254 // 960,
                          output if index == 0 else None)
    xrandr.XRRSetMonitor(display, root, ctypes.byref(monitor))
x11.XSync(display, 0)
x11.XCloseDisplay(display)
