"""Drives a running Qt application from outside through its accessibility tree (AT-SPI), as
assistive technology would. Every wait has a timeout and fails with what the user saw."""

import time

import pyatspi

# A glyph of an icon font: Unicode's private use area.
PRIVATE_USE = (range(0xE000, 0xF900), range(0xF0000, 0x110000))


class StepFailed(Exception):
    pass


def is_glyph(name):
    text = name.strip()
    return len(text) == 1 and any(ord(text) in area for area in PRIVATE_USE)


class Node:
    """One accessible object, read once: role, name, description, states."""

    def __init__(self, accessible, depth):
        self.accessible = accessible
        self.depth = depth
        self.role = accessible.getRoleName()
        self.name = accessible.name or ""
        self.description = accessible.description or ""
        states = accessible.getState()
        self.showing = states.contains(pyatspi.STATE_SHOWING)
        self.focusable = states.contains(pyatspi.STATE_FOCUSABLE)
        self.focused = states.contains(pyatspi.STATE_FOCUSED)
        self.enabled = states.contains(pyatspi.STATE_ENABLED)
        self.checked = states.contains(pyatspi.STATE_CHECKED)

    def text(self):
        """What the object shows: its text content, else its name."""
        try:
            text = self.accessible.queryText()
            return text.getText(0, text.characterCount)
        except NotImplementedError:
            return self.name

    def __repr__(self):
        return f"[{self.role}] {self.name!r}"


class App:
    def __init__(self, process, step_label):
        self.process = process
        self.pid = process.pid
        self.step_label = step_label  # a function giving the current step's name

    def check_running(self):
        code = self.process.poll()
        if code is not None:
            raise StepFailed(f"{self.step_label()}: the application ended (exit status {code})")

    def root(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == self.pid:
                    return app
            except Exception:
                continue
        return None

    def nodes(self):
        """Everything the user can see now, in tree order (hidden branches are skipped)."""
        root = self.root()
        if root is None:
            return []
        found = []

        def visit(accessible, depth):
            try:
                node = Node(accessible, depth)
            except Exception:
                return  # gone while we looked
            if depth > 1 and not node.showing:
                return
            found.append(node)
            for i in range(accessible.childCount):
                try:
                    child = accessible.getChildAtIndex(i)
                except Exception:
                    continue
                if child is not None:
                    visit(child, depth + 1)

        visit(root, 0)
        return found

    def seen(self, nodes=None, limit=80):
        nodes = self.nodes() if nodes is None else nodes
        named = [f"{n.role}:{n.name or n.text()!r}" for n in nodes if n.name or n.role == "label"]
        return "; ".join(named[:limit])

    def wait(self, what, predicate, timeout=30.0):
        """The first node for which `predicate` holds, waiting up to `timeout` seconds."""
        deadline = time.monotonic() + timeout
        while True:
            self.check_running()
            nodes = self.nodes()
            for node in nodes:
                try:
                    if predicate(node):
                        return node
                except Exception:
                    continue
            if time.monotonic() > deadline:
                raise StepFailed(f"{self.step_label()}: waited {timeout:.0f} s for {what}; "
                                 f"the window showed: {self.seen(nodes)}")
            time.sleep(0.4)

    def wait_gone(self, what, predicate, timeout=30.0):
        deadline = time.monotonic() + timeout
        while True:
            self.check_running()
            nodes = self.nodes()
            if not any(_safe(predicate, n) for n in nodes):
                return
            if time.monotonic() > deadline:
                raise StepFailed(f"{self.step_label()}: {what} still shown after {timeout:.0f} s; "
                                 f"the window showed: {self.seen(nodes)}")
            time.sleep(0.4)

    def find_named(self, name, role=None, timeout=30.0):
        return self.wait(f"{role or 'anything'} named {name!r}",
                         lambda n: n.name == name and (role is None or n.role == role)
                         and n.enabled, timeout)

    def wait_text(self, fragment, timeout=30.0):
        return self.wait(f"a text containing {fragment!r}",
                         lambda n: fragment in n.name or (n.role in ("label", "text", "table cell")
                                                          and fragment in n.text()), timeout)

    def press(self, name, role="push button", timeout=30.0):
        node = self.find_named(name, role, timeout)
        activate(node)
        return node

    def check_names(self, page):
        """Focusable controls without a name, or named by a single icon glyph."""
        problems = []
        for node in self.nodes():
            if not node.focusable or not node.showing or node.depth <= 1:
                continue
            if node.role in ("frame", "viewport", "page tab list",
                             "table", "list", "tree table", "document web", "document frame"):
                continue
            if not node.name.strip():
                problems.append(f"{node.role} without a name")
            elif is_glyph(node.name):
                problems.append(f"{node.role} named by the glyph U+{ord(node.name.strip()):04X}")
        if problems:
            raise StepFailed(f"{page}: controls a user can reach but not tell apart: "
                             + ", ".join(problems))


def _safe(predicate, node):
    try:
        return predicate(node)
    except Exception:
        return False


def activate(node):
    action = node.accessible.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click", "Toggle", "toggle", "SetFocus"):
            if action.getName(i) != "SetFocus":
                action.doAction(i)
                return
    action.doAction(0)


def set_text(node, text):
    node.accessible.queryEditableText().setTextContents(text)


def click(node):
    """A real mouse click in the middle of `node` (XTest through the registry). The keyboard
    cannot reach a window that no window manager activated; the mouse can."""
    box = node.accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    pyatspi.Registry.generateMouseEvent(box.x + box.width // 2, box.y + box.height // 2, "b1c")
