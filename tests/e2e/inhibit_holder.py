#!/usr/bin/python3
# Holds an org.freedesktop.ScreenSaver inhibit on the session bus, as a video player does: calls
# Inhibit on the object path given (default /org/freedesktop/ScreenSaver), prints the cookie,
# then reads lines from stdin: "release" calls UnInhibit and prints "released"; the end of its
# input ends it, and with it its bus connection.
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

NAME = "org.freedesktop.ScreenSaver"
path = sys.argv[1] if len(sys.argv) > 1 else "/org/freedesktop/ScreenSaver"
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
reply = bus.call_sync(NAME, path, NAME, "Inhibit", GLib.Variant("(ss)", ("inhibit_holder", "a film")),
                      GLib.VariantType("(u)"), Gio.DBusCallFlags.NONE, 5000, None)
cookie = reply.unpack()[0]
print(cookie, flush=True)
for line in sys.stdin:
    if line.strip() == "release":
        bus.call_sync(NAME, path, NAME, "UnInhibit", GLib.Variant("(u)", (cookie,)), None,
                      Gio.DBusCallFlags.NONE, 5000, None)
        print("released", flush=True)
