#!/usr/bin/python3
"""Logs in to the running app and reads its footprint screen from outside, as a screen reader or UI automation
would: through the AT-SPI accessibility bus alone, nothing of the app's own test tools.

It finds the login screen's user name and password fields by role and name, types into them through their
editable text, presses Log In through its action, waits for the footprint screen and prints its title and its
first accounts. Exits 0 when all of that worked, 1 with the reason (and what the app showed) otherwise.

Usage: atspi_login.py APP_PID USER_NAME PASSWORD
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402

# A sanitizer-free app reaches its footprint in seconds; a loaded CI machine may take much longer.
TIMEOUT = 120
ACCOUNTS_TO_READ = 3
BULLET = "\u2022"


def fail(reason, app=None):
    print(f"FAIL: {reason}")
    if app is not None:
        print("What the app shows:")
        dump(app)
    sys.exit(1)


def children(node):
    try:
        count = node.childCount
    except Exception:  # the object went away while it was read
        return
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        if child is not None:
            yield child


def walk(node, depth=0):
    yield node
    if depth < 40:
        for child in children(node):
            yield from walk(child, depth + 1)


def dump(node, depth=0):
    try:
        print("  " * depth + f"{node.getRoleName()} {node.name!r} id={node.description!r}")
    except Exception:
        return
    if depth < 12:
        for child in children(node):
            dump(child, depth + 1)


def matches(node, role, name=None, identifier=None):
    try:
        return (node.getRole() == role and (name is None or node.name == name)
                and (identifier is None or node.description == identifier))
    except Exception:
        return False


def find(app, role, name=None, identifier=None):
    for node in walk(app):
        if matches(node, role, name, identifier):
            return node
    return None


def wait_for(what, probe, app=None, timeout=TIMEOUT, give_up=True):
    start = time.monotonic()
    deadline = start + timeout
    while time.monotonic() < deadline:
        found = probe()
        if found:
            return found
        # libatspi keeps the children it has read and follows the app's change events. Once a few seconds have
        # passed, read the app afresh as well, and say so when only that finds what was waited for: the cache
        # missed a change the app had made (seen now and then on a loaded host, as the footprint list slid in).
        if app is not None and time.monotonic() - start > 5:
            try:
                app.clear_cache()
            except Exception:
                pass
            found = probe()
            if found:
                print(f"(the {what} was found only after the client's cache was cleared)")
                return found
        time.sleep(0.25)
    if give_up:
        fail(f"no {what} after {timeout} s", app)
    return None


def press_until(what, node, outcome, app):
    """Presses the node and waits for the outcome; presses again when nothing came of it, as a person taps again
    on a screen that was still changing (a tap while an alert fades away lands on what it leaves behind)."""
    deadline = time.monotonic() + TIMEOUT
    while True:
        press(node)
        found = wait_for(what, outcome, app, timeout=10, give_up=False)
        if found:
            return found
        if time.monotonic() > deadline:
            fail(f"no {what} after {TIMEOUT} s", app)
        print(f"(no {what} yet; pressing again)")


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        try:
            if app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def enabled(node):
    return node.getState().contains(pyatspi.STATE_ENABLED)


# What the app announces, as a screen reader listens: listening makes the app's bridge send its events.
heard = []


def hear(event):
    try:
        heard.append((event.type, event.source.getRole(), event.source.description))
    except Exception:  # the source went away before it was read
        pass


def listen():
    pyatspi.Registry.registerEventListener(hear, "focus:", "object:children-changed", "object:state-changed",
                                           "object:property-change:accessible-name")


def wait_to_hear(what, probe):
    deadline = time.monotonic() + 10
    context = GLib.MainContext.default()
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        if any(probe(event) for event in heard):
            return
        time.sleep(0.05)
    fail(f"the app did not announce {what}; it announced {heard[-10:]}")


def type_into(field, text):
    if not field.queryEditableText().setTextContents(text):
        fail(f"the field {field.name!r} took no text")


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == "Press":
            action.doAction(i)
            return
    fail(f"{node.getRoleName()} {node.name!r} cannot be pressed")


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        sys.exit(2)
    pid, user_name, password = int(sys.argv[1]), sys.argv[2], sys.argv[3]

    app = wait_for("app on the accessibility bus", lambda: application(pid))
    listen()
    user_field = wait_for("user name field (text named \"Username\")",
                          lambda: find(app, pyatspi.ROLE_TEXT, "Username"), app)
    password_field = find(app, pyatspi.ROLE_PASSWORD_TEXT, "Password")
    if password_field is None:
        fail("no password field (password text named \"Password\")", app)
    print(f"Found the login fields: {user_field.getRoleName()} {user_field.name!r}, "
          f"{password_field.getRoleName()} {password_field.name!r}")

    type_into(password_field, password)
    type_into(user_field, user_name)
    # Typing moved the keyboard focus to each field in turn.
    wait_to_hear("the focus on the user name field",
                 lambda e: e[0].startswith("focus") and e[1] == pyatspi.ROLE_TEXT and e[2] == "LoginUsernameField")
    shown = password_field.queryText().getText(0, -1)
    if password in shown or set(shown) != {BULLET}:
        fail(f"the password field reads {shown!r}: it must show dots, never the password")
    print(f"Typed the user name and the password (which reads as {len(shown)} dots)")

    log_in = wait_for("enabled Log In button",
                      lambda: next((n for n in walk(app) if matches(n, pyatspi.ROLE_PUSH_BUTTON, "Log In")
                                    and enabled(n)), None), app)
    press(log_in)
    print("Pressed Log In")

    # The footprint: its list panel opens from its handle, as a person taps it. On the mock one of the two
    # mailboxes asks to be reconnected first, in an alert over the screen, which a person puts off.
    handle = wait_for("footprint screen (its list's handle)",
                      lambda: find(app, pyatspi.ROLE_PANEL, identifier="footprintDetailHandle"), app)
    alert = wait_for("reconnect alert", lambda: find(app, pyatspi.ROLE_DIALOG), app)
    print(f"The screen shows the alert {alert.name!r}; putting it off")
    not_now = find(alert, pyatspi.ROLE_PUSH_BUTTON, "Not Now")
    if not_now is None:
        fail("the alert has no Not Now button", app)
    press(not_now)
    wait_for("alert to close", lambda: find(app, pyatspi.ROLE_DIALOG) is None, app)

    def accounts_listed():
        listing = find(app, pyatspi.ROLE_LIST, identifier="footprintDetailList")
        if listing is None:
            return None
        rows = [row for row in children(listing) if matches(row, pyatspi.ROLE_LIST_ITEM)]
        return (listing, rows) if rows else None

    listing, rows = press_until("footprint list with accounts", handle, accounts_listed, app)
    print("Opened the footprint list")
    title = find(app, pyatspi.ROLE_LABEL, identifier="footprintDetailTitle")
    heading = find(app, pyatspi.ROLE_HEADING)
    if title is None or not title.name:
        fail("the footprint screen has no title", app)
    names = []
    for row in rows:
        name = find(row, pyatspi.ROLE_LABEL, identifier="footprintDetailAccountName")
        if name is not None and name.name:
            names.append(name.name)
        if len(names) == ACCOUNTS_TO_READ:
            break
    if not names:
        fail("the footprint list names no account", app)
    if heading is None or not heading.name:
        fail("the footprint screen's bar has no title", app)
    print(f"Footprint screen: {heading.name!r}, its list titled {title.name!r}")
    print(f"First accounts: {', '.join(names)}")
    # The sphere reads as the list of the accounts whose markers face the viewer.
    container = find(app, pyatspi.ROLE_PANEL, identifier="FootprintSphereContainer")
    globe = find(container, pyatspi.ROLE_LIST) if container is not None else None
    markers = [marker.name for marker in children(globe)] if globe is not None else []
    if not markers or not all(markers):
        fail("the sphere reads as no list of named accounts", app)
    print(f"The sphere shows {len(markers)} accounts, among them: {', '.join(markers[:ACCOUNTS_TO_READ])}")


if __name__ == "__main__":
    main()
