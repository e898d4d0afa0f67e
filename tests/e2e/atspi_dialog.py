"""Reads and drives the configuration dialog through AT-SPI, as a screen reader does.

Commands (the program's pid comes first where one is needed):
  registry            true once the accessibility registry answers
  tree PID            checks the application, the dialog, the groups, the bars and the preview
  drive PID           Increase, Decrease and set-value on the bars, read back from the boxes
                      beside them, then OK
  focus PID           Tab through the dialog: every stop shows its focus (screenshots)
Each check that fails prints one line starting with FAIL and the command ends with status 1.
"""
import os
import re
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402
import pyatspi  # noqa: E402

LIMIT_S = 30  # generous: a loaded machine, the sanitizer build

BAR_NAMES = {
    "Draw Speed": None,
    "Wiggliness": "Borders",
    "Smoothness": "Borders",
    "Size minimum": "Size",
    "Size maximum": "Size",
    "Graininess minimum": "Graininess",
    "Graininess maximum": "Graininess",
    "Color Depth minimum": "Color Depth",
    "Color Depth maximum": "Color Depth",
}
GROUPS = {"Quorvels": None, "Size": "Quorvels", "Graininess": "Quorvels",
          "Color Depth": "Quorvels", "Borders": None}

# The captions' access keys that move the focus, and where to.
ACCESS_KEYS = {
    "h": "Sampler", "d": "Draw Speed", "c": "Occasionally", "w": "Wiggliness",
    "s": "Smoothness", "i": "Size minimum", "a": "Size maximum", "n": "Graininess minimum",
    "x": "Graininess maximum", "u": "Color Depth minimum", "m": "Color Depth maximum",
}

faults = []


def fail(message):
    faults.append(message)
    print("FAIL: " + message)


def done():
    sys.exit(1 if faults else 0)


def wait_for(probe, what, limit=LIMIT_S):
    end = time.monotonic() + limit
    while True:
        try:
            value = probe()
        except Exception:  # the tree changes under the reader: look again
            value = None
        if value:
            return value
        if time.monotonic() > end:
            print("FAIL: " + what)
            sys.exit(1)
        time.sleep(0.1)


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def fresh(app):
    # Names and texts are cached on this side; the dialog changes them.
    Atspi.Accessible.clear_cache(app)
    return app


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def dialog_of(app):
    for child in app:
        if child is not None and child.name == "Quorvels Configure":
            return child
    return None


def open_dialog(pid):
    app = wait_for(lambda: application(pid), "the program is not on the accessibility bus")
    dialog = wait_for(lambda: dialog_of(fresh(app)), "no window named Quorvels Configure")
    # The controls come with the window; wait for the last ones made.
    wait_for(lambda: len(bars(dialog)) == len(BAR_NAMES), "the dialog's bars are not in the tree")
    return app, dialog


BAR_ROLES = ("slider", "scroll bar")


def bars(dialog):
    return [n for n in walk(dialog) if n.getRoleName() in BAR_ROLES]


def by_name(dialog, name, role=None):
    for node in walk(dialog):
        if node.name == name and (role is None or node.getRoleName() == role):
            return node
    return None


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def boxes_beside(bar):
    """The value box left of the bar and the range box right of it, on its row."""
    bx, by, bw, bh = extents(bar)
    value = rng = None
    value_gap = range_gap = 1 << 30
    for node in bar.parent:
        if node is None or node.getRoleName() != "label":
            continue
        x, y, w, h = extents(node)
        if y + h <= by or y >= by + bh:
            continue  # another row
        if x < bx and x + w <= bx + 3 and bx - (x + w) < value_gap:
            value, value_gap = node, bx - (x + w)
        elif x >= bx + bw - 3 and x - (bx + bw) < range_gap:
            rng, range_gap = node, x - (bx + bw)
    return value, rng


def shown(bar):
    """What the dialog shows for a bar: the number in its box and the ends in its range box."""
    value, rng = boxes_beside(bar)
    if value is None or rng is None:
        return None
    ends = re.fullmatch(r"\((\d+) - (\d+)\)", rng.name)
    if not re.fullmatch(r"\d+", value.name) or ends is None:
        return None
    return int(value.name), int(ends.group(1)), int(ends.group(2))


def exposed(bar):
    v = bar.queryValue()
    return v.currentValue, v.minimumValue, v.maximumValue


def value_text(bar):
    # AT-SPI 2.46 reads a value's text when the toolkit's bridge offers one; Qt 6.4's does not,
    # so a reader speaks the number itself.
    try:
        return Atspi.Value.get_text(bar)
    except Exception:
        return None


def related(node, kind):
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == kind:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def labelled_by(node):
    return related(node, Atspi.RelationType.LABELLED_BY)


def do_action(node, name):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == name:
            action.doAction(i)
            return True
    fail(f"{node.getRoleName()} '{node.name}' has no action {name}")
    return False


def check_tree(pid):
    app, dialog = open_dialog(pid)
    if app.name != "Quorvels":
        fail(f"the application is named '{app.name}', not Quorvels")
    if dialog.getRoleName() != "dialog":
        fail(f"the top-level window is a {dialog.getRoleName()}, not a dialog")

    panels = {n.name: n for n in walk(dialog) if n.getRoleName() == "panel"}
    for name, outer in GROUPS.items():
        panel = panels.get(name)
        if panel is None:
            fail(f"no group (panel) named {name}: panels {sorted(panels)}")
            continue
        parent = panel.parent
        expected = dialog if outer is None else panels.get(outer)
        if parent != expected:
            fail(f"group {name} sits in '{parent.name}', not in '{expected and expected.name}'")

    found = bars(dialog)
    names = [b.name for b in found]
    if sorted(names) != sorted(BAR_NAMES):
        fail(f"the bars (sliders) are named {names}, not {sorted(BAR_NAMES)}")
    for bar in found:
        if bar.getRoleName() != "slider":
            fail(f"bar '{bar.name}' is a {bar.getRoleName()}, not a slider")
        group = BAR_NAMES.get(bar.name)
        if group is not None and bar.parent.name != group:
            fail(f"bar {bar.name} is in '{bar.parent.name}', not in group {group}")
        labels = labelled_by(bar)
        if group is not None and group not in labels:
            fail(f"bar {bar.name} is not labelled by its group {group}: {labels}")
        if not any(label.endswith(":") for label in labels):
            fail(f"bar {bar.name} is not labelled by its caption: {labels}")
        seen = shown(bar)
        if seen is None:
            fail(f"bar {bar.name}: no value and range box beside it")
            continue
        value_box, range_box = boxes_beside(bar)
        if related(bar, Atspi.RelationType.CONTROLLER_FOR) != [value_box.name]:
            fail(f"bar {bar.name} is not the controller of its value box '{value_box.name}': "
                 f"{related(bar, Atspi.RelationType.CONTROLLER_FOR)}")
        if range_box.name not in labels:
            fail(f"bar {bar.name} is not labelled by its range box '{range_box.name}': {labels}")
        if exposed(bar) != seen:
            fail(f"bar {bar.name} exposes value {exposed(bar)[0]:g} in "
                 f"[{exposed(bar)[1]:g}, {exposed(bar)[2]:g}]; the dialog shows {seen[0]} in "
                 f"({seen[1]} - {seen[2]})")
        text = value_text(bar)
        if text is not None and text != str(seen[0]):
            fail(f"bar {bar.name}: value text '{text}', the dialog shows {seen[0]}")

    preview = [n for n in walk(dialog) if n.getRoleName() == "image"]
    if [p.name for p in preview] != ["Preview"]:
        fail(f"the images in the dialog are {[p.name for p in preview]}, not one named Preview")
    done()


def expect_bar(app, dialog, name, value, low=None, high=None):
    """Waits until the bar and the boxes beside it show `value` (and the ends, when given)."""
    def agrees():
        fresh(app)
        bar = by_name(dialog, name)
        seen = shown(bar)
        if seen is None or seen[0] != value or exposed(bar) != seen:
            return False
        return (low is None or seen[1] == low) and (high is None or seen[2] == high)
    end = time.monotonic() + LIMIT_S
    while time.monotonic() < end:
        try:
            if agrees():
                return True
        except Exception:
            pass
        time.sleep(0.1)
    bar = by_name(dialog, name)
    fail(f"bar {name}: wanted {value} ({low} - {high}); shows {shown(bar)}, "
         f"exposes {exposed(bar)}")
    return False


def drive(pid):
    app, dialog = open_dialog(pid)
    speed = by_name(dialog, "Draw Speed", "slider")
    start = shown(speed)[0]
    do_action(speed, "Increase")
    expect_bar(app, dialog, "Draw Speed", start + 1)
    do_action(speed, "Decrease")
    do_action(speed, "Decrease")
    expect_bar(app, dialog, "Draw Speed", start - 1)
    speed.queryValue().currentValue = 7
    expect_bar(app, dialog, "Draw Speed", 7)
    # A lower bound moves its upper partner's range with it.
    by_name(dialog, "Size minimum", "slider").queryValue().currentValue = 20
    expect_bar(app, dialog, "Size minimum", 20)
    expect_bar(app, dialog, "Size maximum", shown(by_name(dialog, "Size maximum"))[0], 20, 141)
    # Past the end it stops at the end, as a drag of the thumb does.
    by_name(dialog, "Size maximum", "slider").queryValue().currentValue = 500
    expect_bar(app, dialog, "Size maximum", 141, 20, 141)
    by_name(dialog, "Graininess maximum", "slider").queryValue().currentValue = 9
    expect_bar(app, dialog, "Graininess maximum", 9)
    if not faults:
        do_action(by_name(dialog, "OK", "push button"), "Press")
    done()


def focused(dialog):
    for node in walk(dialog):
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            return node
    return None


def screenshot(path):
    subprocess.run(["import", "-window", "root", path], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def differing(a, b, box):
    x, y, w, h = box
    crop = f"{w}x{h}+{x}+{y}"
    result = subprocess.run(["compare", "-metric", "AE", "(", a, "-crop", crop, "+repage", ")",
                             "(", b, "-crop", crop, "+repage", ")", "null:"],
                            capture_output=True, text=True)
    return int(float(result.stderr.split()[0]))


def focus(pid):
    """Tabs once round the dialog; prints one row per stop: role, name, pixels that change."""
    app, dialog = open_dialog(pid)
    work = tempfile.mkdtemp(prefix="quorvels-focus-")
    first = wait_for(lambda: focused(fresh(dialog)), "nothing has the focus at the start")
    if first.name != "OK":
        fail(f"'{first.name}' has the focus at the start, not OK")
    stops = []
    current = first
    for step in range(40):
        box = extents(current)
        before = os.path.join(work, f"{step}a.png")
        after = os.path.join(work, f"{step}b.png")
        screenshot(before)
        subprocess.run(["xdotool", "key", "Tab"], check=True)
        following = wait_for(lambda: (lambda f: f if f is not None and f != current else None)(
            focused(fresh(dialog))), f"Tab did not move the focus from '{current.name}'")
        # The look follows the focus: wait for the old stop to change, as long as it takes.
        end = time.monotonic() + 10
        changed = 0
        while time.monotonic() < end:
            screenshot(after)
            changed = differing(before, after, box)
            if changed:
                break
            time.sleep(0.2)
        stops.append((current.getRoleName(), current.name, changed))
        print(f"stop\t{current.getRoleName()}\t{current.name}\t{changed}")
        if not changed:
            fail(f"{current.getRoleName()} '{current.name}' looks the same with and without "
                 "the focus")
        current = following
        if current.name == first.name and current.getRoleName() == first.getRoleName():
            break
    else:
        fail("Tab never came back to the first stop")
    # Each access key of a caption leads to its control (the buttons' would press them: their
    # keys are read from their actions instead).
    for key, name in ACCESS_KEYS.items():
        subprocess.run(["xdotool", "key", "alt+" + key], check=True)
        end = time.monotonic() + LIMIT_S
        now = None
        while time.monotonic() < end:
            now = focused(fresh(dialog))
            if now is not None and now.name == name:
                break
            time.sleep(0.1)
        print(f"key\talt+{key}\t{now.name if now is not None else ''}")
        if now is None or now.name != name:
            fail(f"Alt+{key.upper()} leads to '{now and now.name}', not to '{name}'")
    for node in walk(fresh(dialog)):
        if node.getRoleName() == "push button":
            action = node.queryAction()
            keys = [action.getKeyBinding(i) for i in range(action.nActions)]
            print(f"button\t{node.name}\t{' '.join(k for k in keys if k)}")
    done()


def main():
    command = sys.argv[1]
    if command == "registry":
        pyatspi.Registry.getDesktop(0).childCount  # noqa: B018 (raises until it answers)
        sys.exit(0)
    pid = int(sys.argv[2])
    {"tree": check_tree, "drive": drive, "focus": focus}[command](pid)


if __name__ == "__main__":
    main()
