#!/usr/bin/env python3
"""Gives the X server of DISPLAY the work area a desktop's panel leaves (_NET_WORKAREA on the
root window, as a window manager announces it), and keeps it there until the server ends: an X
server without clients forgets its root window's properties.
    x_work_area.py X Y WIDTH HEIGHT"""
import ctypes
import sys

x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                              ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]

display = x.XOpenDisplay(None)
if not display:
    sys.exit("x_work_area: no X server")
area = (ctypes.c_long * 4)(*(int(value) for value in sys.argv[1:5]))
x.XChangeProperty(display, x.XDefaultRootWindow(display), x.XInternAtom(display, b"_NET_WORKAREA", 0),
                  x.XInternAtom(display, b"CARDINAL", 0), 32, 0, area, 4)
x.XSync(display, 0)
print("set", flush=True)
event = ctypes.create_string_buffer(192)
while True:
    x.XNextEvent(display, event)  # never comes: Xlib ends the process when the server goes
