#!/usr/bin/python3
"""A user's first minutes with Qorvin Researcher, through the real window.

Runs under tests/e2e/run (a virtual X server, a private D-Bus session with the accessibility
bus). Starts the stand-in FHIR server and identity provider, the recorder simulator and a sample
card in a temporary HOME, starts build/dev/bin/qorvin_researcher and walks it through its
accessibility tree. Each step checks what a user sees and leaves a screenshot in
build/e2e-artifacts/. Exits 1 naming the step and what the window showed.

  walk.py walk|kill-run      (QORVIN_E2E_KEEP=1 keeps the temporary folder)
"""

import json
import os
import pathlib
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_driver import App, StepFailed, activate, click, set_text  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
BUILD = ROOT / "build" / "dev"
ARTIFACTS = ROOT / "build" / "e2e-artifacts"
DEMO_TOOLS = BUILD / "share" / "qorvin-researcher" / "demo-tools"
# The whole walk; no single wait may take it past this.
WALK_SECONDS = 420


def wait_for_display(timeout=30):
    """Waits until the virtual display takes connections. The app aborts at once when it cannot
    connect; this tells a display that is not there from an app that fails."""
    display = os.environ.get("DISPLAY", "")
    path = "/tmp/.X11-unix/X" + display.lstrip(":").split(".")[0]
    deadline = time.monotonic() + timeout
    while True:
        with socket.socket(socket.AF_UNIX) as probe:
            try:
                probe.connect(path)
                return
            except OSError as error:
                if time.monotonic() > deadline:
                    raise StepFailed(f"start: the display {display} takes no connection at "
                                     f"{path}: {error}")
        time.sleep(0.2)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def cpu_share(pids, seconds=3.0):
    """The CPU time `pids` use together over `seconds`, as a share of one core."""
    def ticks():
        total = 0
        for pid in pids:
            try:
                fields = (pathlib.Path("/proc") / str(pid) / "stat").read_text().rsplit(")", 1)[1]
                total += sum(int(v) for v in fields.split()[11:13])
            except (OSError, IndexError, ValueError):
                pass
        return total
    before = ticks()
    time.sleep(seconds)
    return (ticks() - before) / os.sysconf("SC_CLK_TCK") / seconds


def web_engine_helpers_below(pid):
    """The ids of the Qt WebEngine helper processes among the descendants of `pid`."""
    children = {}
    for stat in pathlib.Path("/proc").glob("[0-9]*/stat"):
        try:
            parent = int(stat.read_text().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
        children.setdefault(parent, []).append(int(stat.parent.name))
    helpers, below = [], list(children.get(pid, []))
    while below:
        child = below.pop()
        below.extend(children.get(child, []))
        try:
            command = (pathlib.Path("/proc") / str(child) / "cmdline").read_bytes()
        except OSError:
            continue
        if b"QtWebEngineProcess" in command:
            helpers.append(child)
    return helpers


class Walk:
    def __init__(self, work, name):
        self.name = name
        self.extra_environment = {}
        self.work = pathlib.Path(work)
        self.step = "start"
        self.shot = 0
        self.servers = None
        self.keyring_pid = None
        self.process = None
        self.app = None
        self.home = self.work / "home"
        self.card = self.work / "cards" / "QORVIN_SD"
        self.pulled_card = self.work / "cards" / "PULLED_SD"
        self.recorder = self.work / "recorder.json"

    # -- the set-up --------------------------------------------------------------------------

    def reserve_servers(self):
        """Chooses the stand-in servers' ports and writes the app's configuration for them, so
        the app can start (and meet an identity provider that is down) before they do."""
        self.ports = (free_port(), free_port())
        self.addresses = {
            "graphql": f"http://127.0.0.1:{self.ports[0]}/graphql",
            "identity": f"http://127.0.0.1:{self.ports[1]}/qorvin.onmicrosoft.com/B2C_1_signin"}
        source = (ROOT / "assets" / ".env").read_text(encoding="utf-8").splitlines()
        lines = [f"BASEURL_GRAPHQL={self.addresses['graphql']}"
                 if l.strip().startswith("BASEURL_GRAPHQL=") else l for l in source]
        (self.work / "env").write_text("\n".join(lines) + "\n", encoding="utf-8")

    def start_servers(self):
        if not hasattr(self, "ports"):
            self.reserve_servers()
        self.servers = subprocess.Popen(["node", str(ROOT / "tests/servers/serve.mjs"),
                                         "--graphql-port", str(self.ports[0]),
                                         "--identity-port", str(self.ports[1])],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        line = self.servers.stdout.readline()
        if not line:
            raise StepFailed("start: the stand-in servers did not start")
        started = json.loads(line)
        if started["graphql"] != self.addresses["graphql"] or \
                started["identity"] != self.addresses["identity"]:
            raise StepFailed(f"start: the stand-in servers listen elsewhere: {started}")
        self.addresses = started

    def prepare_home(self):
        for folder in ("home/.config", "home/.local/share", "home/.cache", "home/Downloads",
                       "runtime"):
            (self.work / folder).mkdir(parents=True, exist_ok=True)
        (self.work / "runtime").chmod(0o700)
        # A recorder that restarts quickly, so the firmware update does not wait long.
        state = subprocess.run([str(DEMO_TOOLS / "mcumgr-simulator"), "--simulator-discover"],
                               env={**os.environ, "QORVIN_RECORDER_SIMULATOR": str(self.recorder)},
                               capture_output=True, text=True, timeout=30)
        if state.returncode != 0:
            raise StepFailed(f"start: the recorder simulator failed: {state.stderr}")
        recorder = json.loads(self.recorder.read_text(encoding="utf-8"))
        recorder["restartSeconds"] = 1
        self.recorder.write_text(json.dumps(recorder), encoding="utf-8")
        subprocess.run([str(ROOT / "scripts/make-sample-card"), "--megabytes", "24", "--count",
                        "6", "--state", str(self.recorder), str(self.card)], check=True,
                       timeout=120)
        self.card_files = {p.name: p.read_bytes() for p in sorted(self.card.glob("*.lmr"))}
        self.cpuid = str(json.loads(self.recorder.read_text(encoding="utf-8"))["cpuid"])
        # A second card, pulled out during its copy: rsync reads it slowly (1 MB/s), so there
        # is time to pull it once a recording has arrived.
        subprocess.run([str(ROOT / "scripts/make-sample-card"), "--megabytes", "8", "--count",
                        "4", "--state", str(self.recorder), str(self.pulled_card)], check=True,
                       timeout=120)
        tools = self.work / "tools"
        tools.mkdir(exist_ok=True)
        (tools / "rsync").write_text(
            "#!/bin/sh\n"
            f"case \"$*\" in *'{self.pulled_card}/'*) "
            "exec /usr/bin/rsync --bwlimit=1024 \"$@\" ;; esac\n"
            "exec /usr/bin/rsync \"$@\"\n", encoding="utf-8")
        (tools / "rsync").chmod(0o755)

    def environment(self):
        env = dict(os.environ)
        home = self.work / "home"
        env.update({
            "HOME": str(home), "XDG_CONFIG_HOME": str(home / ".config"),
            "XDG_DATA_HOME": str(home / ".local/share"), "XDG_CACHE_HOME": str(home / ".cache"),
            "XDG_RUNTIME_DIR": str(self.work / "runtime"),
            "QORVIN_RECORDER_SIMULATOR": str(self.recorder),
            "QORVIN_SAMPLE_CARDS": f"{self.card}:{self.pulled_card}",
            "PATH": f"{self.work / 'tools'}:{env.get('PATH', '')}",
            "QORVIN_IDENTITY_AUTHORITY": self.addresses["identity"],
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            # Chromium refuses its sandbox to root and finds no GPU on a virtual display.
            "QTWEBENGINE_DISABLE_SANDBOX": "1", "QTWEBENGINE_CHROMIUM_FLAGS": "--disable-gpu",
        })
        env.update(self.extra_environment)
        env.pop("QORVIN_ENV_FILE", None)
        return env

    def qorvin(self, *args):
        return subprocess.run([str(BUILD / "bin/qorvin"), "--env", str(self.work / "env"), *args],
                              env=self.environment(), capture_output=True, text=True, timeout=60)

    def start_keyring(self):
        # The desktop's secret service keeps the sign-in tokens: an unlocked login keyring of
        # the temporary HOME (the password on standard input creates and unlocks it).
        started = subprocess.run(["gnome-keyring-daemon", "--unlock", "--components=secrets",
                                  "--daemonize"], input="qorvin-e2e-keyring",
                                 env=self.environment(), capture_output=True, text=True,
                                 timeout=30)
        if started.returncode != 0:
            raise StepFailed(f"start: gnome-keyring-daemon failed: {started.stderr}")
        for line in started.stdout.splitlines():
            if line.startswith("GNOME_KEYRING_PID="):
                self.keyring_pid = int(line.split("=", 1)[1])

    def start_app(self):
        wait_for_display()
        log = open(self.work / "app.log", "ab")
        self.process = subprocess.Popen([str(BUILD / "bin/qorvin_researcher"), "--env",
                                         str(self.work / "env")], env=self.environment(),
                                        stdout=log, stderr=subprocess.STDOUT)
        self.app = App(self.process, lambda: self.step)
        self.app.wait("the main window", lambda n: n.role == "frame", timeout=60)

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
        if self.keyring_pid:
            try:
                os.kill(self.keyring_pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        if self.servers:
            self.servers.stdin.close()
            try:
                self.servers.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.servers.kill()

    # -- steps -------------------------------------------------------------------------------

    def begin(self, step):
        self.step = step
        print(f"== {step}", flush=True)

    def screenshot(self):
        self.shot += 1
        name = f"{self.name}-{self.shot:02d}-{self.step.replace(' ', '-')}.png"
        subprocess.run(["import", "-window", "root", str(ARTIFACTS / name)], timeout=30,
                       check=False)

    def sign_in(self):
        self.begin("sign in")
        self.app.press("Login")
        # The stand-in identity provider signs the demo user in without a form; the web view
        # catches its redirect.
        self.app.wait("the side navigation", lambda n: n.name == "Device", timeout=60)
        self.app.wait_text("Qorvin: Listen to your gut")
        self.app.check_names("home page")
        self.screenshot()

    def device_page(self):
        self.begin("device page")
        self.app.press("Device", role="page tab")
        self.app.wait_text("Connected")
        # The simulated recorder's CPU id and firmware versions, as a screen reader reads them.
        self.app.wait("the CPU id", lambda n: n.role == "label" and n.name == self.cpuid)
        self.app.wait("the current version", lambda n: n.role == "label" and n.name == "1.1.0")
        self.app.check_names("device page")
        self.screenshot()

    def register(self):
        self.begin("register")
        self.app.press("Register")
        self.app.find_named("Device Registered", role="push button")
        self.screenshot()

    def firmware_update(self):
        self.begin("firmware update")
        image = self.work / "firmware-1.2.0.bin"
        subprocess.run([str(DEMO_TOOLS / "make-mcuboot-image"), "--version", "1.2.0", str(image)],
                       check=True, timeout=30, capture_output=True)
        self.app.press("Choose a .bin firmware file")
        self.choose_in_file_dialog(image)
        self.app.wait_text("Firmware updated successfully", timeout=120)
        self.app.wait("the new current version", lambda n: n.role == "label" and n.name == "1.2.0",
                      timeout=30)
        self.screenshot()

    def choose_in_file_dialog(self, path):
        field = self.app.wait("the file chooser's file name field",
                              lambda n: n.role == "text" and n.name.startswith("File name"))
        self.screenshot()
        set_text(field, str(path))
        self.app.press("Open")

    def card_copy(self):
        self.begin("card copy")
        self.app.press("File Management", role="page tab")
        self.app.wait_text("QORVIN_SD")
        self.app.check_names("file management page")
        self.screenshot()
        # After a failed copy (the pulled card) the row offers Retry instead of Copy.
        activate(self.app.wait("Copy or Retry for QORVIN_SD",
                               lambda n: n.role == "push button" and n.enabled
                               and n.name in ("Copy QORVIN_SD", "Retry QORVIN_SD")))
        self.name_field = self.app.wait("the export name field",
                                        lambda n: n.role == "text" and n.name == "Export Name",
                                        timeout=120)
        self.app.check_names("extraction page")
        self.screenshot()

    def blank_name_refused(self):
        self.begin("blank export name")
        set_text(self.name_field, "   ")
        self.app.press("Process Files")
        self.app.wait_text("Please provide a name")
        self.screenshot()
        self.app.wait("the export name field, still there",
                      lambda n: n.role == "text" and n.name == "Export Name")
        day = self.export_dir("x").parent
        if day.is_dir() and any(not p.name.strip() for p in day.iterdir()):
            raise StepFailed(f"{self.step}: an export with a blank name appeared in {day}")

    def card_pulled(self):
        self.begin("card pulled during a copy")
        self.app.press("File Management", role="page tab")
        self.app.wait_text("PULLED_SD")
        staging = pathlib.Path(json.loads(self.qorvin("paths", "--json").stdout)["supportDir"]) \
            / "qorvinFiles"
        self.app.press("Copy PULLED_SD")
        # Pulled once a first recording has fully arrived (rsync names it only when complete).
        deadline = time.monotonic() + 60
        while not any(staging.glob("*/*/[!.]*.lmr")):
            if time.monotonic() > deadline:
                raise StepFailed(f"{self.step}: no recording arrived in {staging} in 60 s")
            time.sleep(0.1)
        shutil.rmtree(self.pulled_card)
        self.app.wait_text("The SD card was removed during the copy", timeout=60)
        self.screenshot()
        # The recordings that arrived wait in the list of unprocessed copies.
        self.app.wait_text("Unprocessed card copies", timeout=30)
        self.app.wait_gone("the pulled card", lambda n: n.name == "Copy PULLED_SD"
                           or n.name == "Retry PULLED_SD", timeout=30)
        self.screenshot()

    def process_export(self, name):
        self.begin("process")
        set_text(self.name_field, name)
        self.app.press("Process Files")
        self.screenshot()

    def open_date_group(self):
        today = time.strftime("%Y-%m-%d")
        group = self.app.find_named(today, role="check box", timeout=60)
        if not group.checked:
            activate(group)

    def history_completed(self, name):
        self.begin("history reaches Completed")
        self.open_date_group()
        self.app.wait_text(name, timeout=60)
        self.app.find_named("Completed", role="push button", timeout=180)
        self.app.check_names("history")
        self.screenshot()
        self.check_recordings(self.export_dir(name), "the export")

    def export_dir(self, name):
        paths = self.qorvin("paths", "--json")
        root = json.loads(paths.stdout)["dataRoot"]
        return pathlib.Path(root) / time.strftime("%Y-%m-%d") / name

    def check_recordings(self, folder, what):
        """Every recording of the card in `folder`, byte for byte."""
        wrong = [name for name, content in self.card_files.items()
                 if not (folder / name).is_file() or (folder / name).read_bytes() != content]
        if wrong:
            raise StepFailed(f"{self.step}: recordings missing or changed in {what} ({folder}): "
                             + ", ".join(wrong))

    def download(self):
        self.begin("download")
        self.app.press("Completed")
        self.app.wait_text("Your output is ready")
        self.app.check_names("download page")
        self.screenshot()
        self.app.press("Download all outputs and source files")
        self.app.wait_text("The output can be found in the set downloads folder.", timeout=120)
        self.screenshot()
        self.check_recordings(self.home / "Downloads" / "output_E2E Walk", "the download")


class Languages:
    # The settings tab's name in each language; the selector lists English, French, German.
    SETTINGS_TAB = {"German": "Einstellungen", "French": "Paramètres", "English": "Settings"}
    # How the selector names the languages, in each language.
    NAMES = {"English", "French", "German", "Englisch", "Französisch", "Deutsch", "Anglais",
             "Français", "Allemand"}


# How the selector's list names a language, in any of the three.
ITEM = {"German": ("German", "Deutsch", "Allemand"), "French": ("French", "Französisch", "Français")}


def settings_tab(walk):
    return walk.app.wait("the settings tab", lambda n: n.role == "page tab"
                         and n.name in Languages.SETTINGS_TAB.values())


def switch_language(walk, language):
    """Picks `language` in the settings' selector; the window then speaks it."""
    walk.begin(f"language {language}")
    activate(settings_tab(walk))
    selector = walk.app.wait("the language selector",
                             lambda n: n.role == "combo box" and n.name in Languages.NAMES)
    # The keyboard cannot reach a window that no window manager activated, so the mouse picks
    # the language from the selector's list.
    click(selector)
    item = walk.app.wait(f"{language} in the selector's list",
                         lambda n: n.role in ("list item", "table cell") and n.name in ITEM[language])
    click(item)
    walk.app.find_named(Languages.SETTINGS_TAB[language], role="page tab", timeout=15)
    walk.app.check_names(f"settings page in {language}")
    walk.screenshot()


def provider_down(walk):
    """"Login" while the identity provider is down: our message with Retry and Cancel, and the
    app idle while it waits. Cancel returns to "Login"; once the provider is up, Retry signs
    in."""
    walk.begin("identity provider down")
    walk.app.press("Login")
    message = "The sign-in page could not be loaded."
    walk.app.wait_text(message, timeout=60)
    walk.app.find_named("Retry", role="push button")
    walk.screenshot()
    # Nothing may spin while the app waits for the user (the tree is not read meanwhile).
    time.sleep(2)
    share = cpu_share([walk.process.pid] + web_engine_helpers_below(walk.process.pid))
    print(f"   CPU while the message waits: {share * 100:.1f} % of one core", flush=True)
    if share > 0.15:
        raise StepFailed(f"{walk.step}: the app uses {share * 100:.0f} % of a core while it waits")
    walk.app.press("Cancel")
    walk.app.find_named("Login", role="push button", timeout=30)
    walk.app.press("Login")
    walk.app.wait_text(message, timeout=60)
    walk.begin("identity provider back")
    walk.start_servers()
    walk.app.press("Retry")
    walk.app.wait("the side navigation", lambda n: n.name == "Device", timeout=60)
    walk.app.wait_text("Qorvin: Listen to your gut")
    walk.screenshot()


def the_walk(walk):
    walk.prepare_home()
    walk.reserve_servers()
    walk.start_keyring()
    walk.start_app()
    provider_down(walk)
    walk.device_page()
    walk.register()
    walk.firmware_update()
    walk.card_pulled()
    walk.card_copy()
    walk.blank_name_refused()
    walk.process_export("E2E Walk")
    walk.history_completed("E2E Walk")
    walk.download()
    help_page(walk)
    switch_language(walk, "German")
    switch_language(walk, "French")
    sign_out(walk)


def help_page(walk):
    walk.begin("help page")
    walk.app.press("Help", role="page tab")
    time.sleep(2)
    walk.app.check_names("help page")
    walk.screenshot()


def sign_out(walk):
    walk.begin("sign out")
    # Still in French: the settings page's "Logout".
    walk.app.press("Déconnexion")
    walk.app.find_named("Connexion", role="push button", timeout=30)
    walk.app.check_names("sign-in page")
    walk.screenshot()


def the_kill_run(walk):
    """The app killed (SIGKILL) mid-analysis: after a restart the export shows the interruption,
    Retry completes it, and the card's recordings are all in it, byte for byte."""
    walk.prepare_home()
    walk.start_servers()
    walk.start_keyring()
    slow_once = walk.work / "slow-once"
    slow_once.touch()
    walk.extra_environment = {
        "QORVIN_E2E_SLOW_ONCE": str(slow_once),
        "QORVIN_E2E_EXTRACTOR": str(BUILD / "share/qorvin-researcher/assets/bin"
                                    / "lmr_file_extractor_v020")}
    chosen = walk.qorvin("settings", "set", "analysis-binary", str(ROOT / "tests/e2e/slow-analysis"))
    if chosen.returncode != 0:
        raise StepFailed(f"start: choosing the slow analysis failed: {chosen.stderr}")
    walk.start_app()
    walk.sign_in()
    walk.card_copy()
    walk.process_export("E2E Kill")
    walk.begin("kill mid-analysis")
    walk.open_date_group()
    walk.app.wait_text("Processing analysis...", timeout=120)
    if slow_once.exists():
        raise StepFailed(f"{walk.step}: the analysis program never started")
    walk.screenshot()
    helpers = web_engine_helpers_below(walk.process.pid)
    walk.process.kill()
    walk.process.wait(timeout=30)
    # Qt WebEngine's helpers outlive a killed app. Left running, they made later app starts on
    # this machine fail to reach their display; they go with the app they served.
    for pid in helpers:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    walk.begin("restart")
    walk.start_app()
    # Tokens kept in the keyring sign the user straight in; otherwise "Login" does.
    first = walk.app.wait("the sign-in page or the navigation",
                          lambda n: n.name in ("Login", "Device") and n.enabled, timeout=60)
    if first.name == "Login":
        walk.sign_in()
    activate(walk.app.find_named("File Management", role="page tab"))
    walk.open_date_group()
    walk.app.find_named("Retry", role="push button", timeout=30)
    walk.app.press("View Logs")
    walk.app.wait_text("Interrupted: the application was closed while the analysis ran.")
    walk.screenshot()
    close_logs = walk.app.wait("the log view's close button",
                               lambda n: n.role == "push button" and n.name in ("Close", "OK"))
    activate(close_logs)
    walk.begin("retry")
    walk.app.press("Retry")
    walk.history_completed("E2E Kill")


def run_phase(name, steps, keep):
    work = tempfile.mkdtemp(prefix=f"qorvin-e2e-{name}.")
    walk = Walk(work, name)
    signal.signal(signal.SIGALRM, lambda *_: (_ for _ in ()).throw(
        StepFailed(f"{walk.step}: the {name} took longer than {WALK_SECONDS} s")))
    signal.alarm(WALK_SECONDS)
    try:
        steps(walk)
        print(f"{name}: all steps passed", flush=True)
        return 0
    except StepFailed as failure:
        print(f"{name} FAILED at {failure}", file=sys.stderr)
        try:
            walk.screenshot()
        except Exception:
            pass
        return 1
    finally:
        signal.alarm(0)
        walk.stop()
        log = pathlib.Path(work) / "app.log"
        if log.exists():
            shutil.copy(log, ARTIFACTS / f"{name}-app.log")
        if not keep:
            shutil.rmtree(work, ignore_errors=True)


PHASES = {"walk": the_walk, "kill-run": the_kill_run}


def main():
    if len(sys.argv) != 2 or sys.argv[1] not in PHASES:
        print("usage: walk.py walk|kill-run (run it through tests/e2e/run)", file=sys.stderr)
        return 2
    ARTIFACTS.mkdir(parents=True, exist_ok=True)
    keep = bool(os.environ.get("QORVIN_E2E_KEEP"))
    return run_phase(sys.argv[1], PHASES[sys.argv[1]], keep)


if __name__ == "__main__":
    sys.exit(main())
