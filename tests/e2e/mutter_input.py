#!/usr/bin/python3
# Input for a headless GNOME Shell through org.gnome.Mutter.RemoteDesktop: makes a session,
# starts it and prints "ready"; then reads lines from stdin: "key" presses and releases X,
# "move" moves the pointer a little; each is answered with "done". The session is the
# connection's: it ends with this program.
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

NAME = "org.gnome.Mutter.RemoteDesktop"
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)


def call(path, interface, method, args=None, reply=None):
    return bus.call_sync(NAME, path, interface, method, args,
                         GLib.VariantType(reply) if reply else None,
                         Gio.DBusCallFlags.NONE, 10000, None)


session = call("/org/gnome/Mutter/RemoteDesktop", NAME, "CreateSession", None, "(o)").unpack()[0]
SESSION = NAME + ".Session"
call(session, SESSION, "Start")
print("ready", flush=True)
KEYSYM_X = 0x78
for line in sys.stdin:
    command = line.strip()
    if command == "key":
        for pressed in (True, False):
            call(session, SESSION, "NotifyKeyboardKeysym", GLib.Variant("(ub)", (KEYSYM_X, pressed)))
    elif command == "move":
        call(session, SESSION, "NotifyPointerMotionRelative", GLib.Variant("(dd)", (7.0, 5.0)))
    else:
        print("unknown command " + command, file=sys.stderr, flush=True)
        continue
    print("done", flush=True)
