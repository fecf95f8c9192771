#!/usr/bin/python3
"""What a screen reader finds in the running sheet, and what it can do there.

Every input, arrow, option, check box, button and the log must carry a name, no two inputs
may share one, and pressing "Initiative" must announce each new log line as inserted text,
so that the announced text is exactly what the log then holds; the read-only displays must
say so and refuse text; the closed power list must be no part of the tree, and picking a
power through the opened list must enable "Attack Roll".
"""
import os
import re
import sys
import time

import pyatspi
import Xlib.X
import Xlib.display
from gi.repository import GLib

from sheet_atspi import controls, find, find_sheet, is_enabled, text_of, wait_for

NAMED_ROLES = {"text", "push button", "radio button", "check box", "combo box"}
failures = []

app = find_sheet()
inputs = {}
named = 0
for node in controls(app):
    role = node.getRoleName()
    if role not in NAMED_ROLES:
        continue
    named += 1
    if not node.name:
        failures.append(f"a {role} has no name")
    # A combo box's own text box rightly shares its name; it is the same input.
    if role in ("text", "combo box") and node.parent.getRoleName() != "combo box":
        if node.name in inputs:
            failures.append(f"two inputs are named {node.name!r}")
        inputs[node.name] = node

log = find(app, "text", "ログ")
announced = []


def on_insert(event):
    if event.source.name == "ログ":
        announced.append(event.any_data)


def press_initiative():
    find(app, "push button", "Initiative").queryAction().doAction(0)
    return False


def stop_when_announced():
    # The press logs two lines; stop once both have been heard, or give up.
    heard = "".join(announced).replace("\u2029", "\n")
    if heard.count("\n") >= 2 or time.monotonic() > give_up:
        pyatspi.Registry.stop()
        return False
    return True


pyatspi.Registry.registerEventListener(on_insert, "object:text-changed:insert")
give_up = time.monotonic() + 20
GLib.timeout_add(200, press_initiative)
GLib.timeout_add(50, stop_when_announced)
pyatspi.Registry.start()

logged = text_of(log)
spoken = "".join(announced).replace("\u2029", "\n")
if not announced:
    failures.append("no line of the log was announced")
elif spoken != logged:
    failures.append(f"announced {spoken!r} but the log holds {logged!r}")

# The displays of the fixed values and of the skill are read-only, and say so; the copy of
# the agility bonus is editable.
for name, editable in (("敵 回避力 固定値", False), ("ダメージ 戦士系技能", False),
                       ("敵 命中力 固定値", False), ("先制 敏ボーナス", True)):
    display = find(app, "text", name)
    states = display.getState()
    if states.contains(pyatspi.STATE_EDITABLE) != editable or \
            states.contains(pyatspi.STATE_READ_ONLY) == editable:
        failures.append(f"{name!r} does not say it is {'editable' if editable else 'read-only'}")
    before = text_of(display)
    try:
        display.queryEditableText().setTextContents("99")
    except NotImplementedError:
        pass
    expected = "99" if editable else before
    if text_of(display) != expected:
        failures.append(f"{name!r} holds {text_of(display)!r} after text was set, not {expected!r}")

# The closed list is no part of the sheet's tree, whatever the table's size: walking the
# whole tree reads no row of it.
attack = find(app, "push button", "Attack Roll")
selector = find(app, "combo box", "ダメージ 威力")
walked = sum(1 for _ in controls(app, skip=()))
if any(child.getRoleName() == "list" for child in selector):
    failures.append("the closed power list is offered as a child")

# A screen reader opens the selector and picks a power from its list, which enables the
# attack. The list drops down just under the selector, as a click opens it.
if is_enabled(attack):
    failures.append("Attack Roll is enabled before a power is picked")
if os.environ.get("DISPLAY"):
    # On X11 a screen reader finds the accessibility bus on the root window first, where the
    # bus's launcher put it; a screen that forgot it there had reset under the sheet.
    screen = Xlib.display.Display()
    if not screen.screen().root.get_full_property(screen.intern_atom("AT_SPI_BUS"),
                                                  Xlib.X.AnyPropertyType):
        failures.append("the root window does not name the accessibility bus")
selector.queryAction().doAction(0)
power_list = wait_for(lambda: next((child for child in selector
                                    if child.getRoleName() == "list"), None), "the open list")
if power_list.childCount != 12:
    failures.append(f"the open list has {power_list.childCount} rows, not the table's 12")
x, y, _, height = selector.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
list_x, list_y, _, _ = wait_for(
    lambda: power_list.queryComponent().getExtents(pyatspi.DESKTOP_COORDS), "the list placed")
if abs(list_x - x) > 3 or abs(list_y - (y + height)) > 3:
    failures.append(f"the open list is at {list_x},{list_y}, not under the selector at "
                    f"{x},{y + height}")
# On Wayland the compositor places the list: it must come to it as a popup of the sheet's
# window, not as a window of its own, which the compositor may put anywhere.
protocol_log = os.environ.get("SHEET_WAYLAND_LOG")
if protocol_log:
    protocol = open(protocol_log, encoding="utf-8", errors="replace").read()
    toplevels = re.findall(r"-> (xdg_surface@\d+)\.get_toplevel", protocol)
    parents = re.findall(r"-> xdg_surface@\d+\.get_popup\(new id xdg_popup@\d+, (xdg_surface@\d+)",
                         protocol)
    if len(toplevels) != 1 or parents != toplevels:
        failures.append(f"the list came to the compositor as {len(toplevels) - 1} more windows "
                        f"and {len(parents)} popups, not as one popup of the sheet")
power_list[0].queryAction().doAction(0)
wait_for(lambda: is_enabled(attack), "Attack Roll enabled by a picked power")

for failure in failures:
    print(failure)
if failures:
    sys.exit(1)
print(f"{named} controls named, {len(inputs)} inputs all named differently; "
      f"{len(announced)} log lines announced; read-only displays refuse text; "
      f"{walked} nodes in the whole tree; a power picked from the opened list")
