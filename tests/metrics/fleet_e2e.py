"""A simulated fleet watched by a real Prometheus and the shipped rules.

  fleet_e2e.py UPTRAQ_METRICS UPTRAQD UPTRAQ_IMPORT RULES RECORDING_RULES
               SERVICE_TEMPLATE PATH_UNIT FAKETIME CONSOLES DASHBOARD README CHROMIUM
               ALERTMANAGER_EXAMPLE

Each machine has its own log with its own history, its own textfile
directory and its own node exporter on a loopback port; each directory is
fed by the command line of uptraq-metrics.service. One Prometheus scrapes
them every second, evaluates the alert and recording rules and serves the
console page. The machines are the situations where alerts must fire or
stay silent: a crash written by the real recorder, a recording that
stopped, 999 old boots imported by uptraq-import from a wtmp, an older log
restored, a 2-hour outage ending in a crash, the recorder restarted within
its boot, clocks an hour behind and a day ahead (uptraq-metrics under
libfaketime, the clock figure node_time_seconds from a textfile: the Go
exporter ignores libfaketime), figures missing while the exporter answers,
an exporter that stops answering for 20 s during an alert, a crash loop,
and a log mended by the repair, whose made-up crash must page nobody. The
targets carry team and site labels; the alerts go through a real
Alertmanager on the shipped example configuration to one webhook receiver
per team, each once, and one resolves.
The figures are checked against the logs, every query of the README's
operator questions and of the Grafana dashboard against what the logs
say, and the console page in headless Chromium. Everything listens on
127.0.0.1 only; every wait is bounded; every process it starts is stopped.
Exits 77 (skipped) where Debian's prometheus, prometheus-node-exporter or
prometheus-alertmanager is not installed.
"""
import ctypes
import http.server
import json
import math
import re
import threading
import os
import shlex
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

import fleet_support
from fleet_support import free_port, record_bytes

SKIPPED = 77
DAY = 86400
# Every wait of the test ends by then, met or not: far more than the few
# seconds a wait takes, for a machine busy with other tests.
PATIENCE = 60


def wait_for(what, probe, timeout=PATIENCE):
    return fleet_support.wait_for(what, probe, timeout)


# systemd's inotify masks on the watched file, by the kind of path.
IN_MODIFY, IN_ATTRIB, IN_CLOSE_WRITE = 0x2, 0x4, 0x8
IN_MOVED_FROM, IN_MOVED_TO, IN_CREATE, IN_DELETE = 0x40, 0x80, 0x100, 0x200
IN_DELETE_SELF, IN_MOVE_SELF = 0x400, 0x800
PATH_CHANGED = (IN_DELETE_SELF | IN_MOVE_SELF | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE
                | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO)
PATH_MASKS = {"PathChanged": PATH_CHANGED, "PathModified": PATH_CHANGED | IN_MODIFY}


class PathWatch:
    """The file events that would start the path unit's service."""

    def __init__(self, path_unit, path):
        with open(path_unit) as unit:
            kinds = [line.split("=", 1)[0] for line in unit if line.split("=", 1)[0] in PATH_MASKS]
        assert len(kinds) == 1, kinds
        self.libc = ctypes.CDLL(None, use_errno=True)
        self.fd = self.libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
        assert self.fd >= 0, os.strerror(ctypes.get_errno())
        watch = self.libc.inotify_add_watch(self.fd, path.encode(), PATH_MASKS[kinds[0]])
        assert watch >= 0, os.strerror(ctypes.get_errno())

    def triggered(self):
        """Whether an event came since the last call."""
        came = False
        while True:
            try:
                came = len(os.read(self.fd, 4096)) > 0 or came
            except BlockingIOError:
                return came

    def close(self):
        os.close(self.fd)


HOUR = 3600
STEP = 300  # the figures' 5-minute steps
WINDOWS = {"1h": HOUR, "24h": DAY, "7d": 7 * DAY, "30d": 30 * DAY}
UPTIME_WINDOWS = ("24h", "7d", "30d")
CRASH, SHUTDOWN = 2, 1


def totals(records):
    """The log's counts by position: entry n is records 2n and 2n+1."""
    ends = [kind for _, kind in records[1::2]]
    return {"boots": (len(records) + 1) // 2, "crashes": ends.count(CRASH),
            "shutdowns": ends.count(SHUTDOWN)}


class Figures:
    """What a log's window figures must be at a present, worked out here
    from the records alone: the windows end at the present rounded down to
    5 minutes, or at a later record."""

    def __init__(self, records, present):
        starts, ends = records[0::2], records[1::2]
        last = records[-1][0] if records else None
        end = present - present % STEP
        if last is not None and last > end:
            end = min(last, present)
        self.running = len(records) % 2 == 1
        runs = [(start, ends[n][0] if n < len(ends) else end) for n, (start, _) in enumerate(starts)]
        first = records[0][0] if records else None
        self.crashes, self.shutdowns, self.uptime, self.ratio, self.recorded = {}, {}, {}, {}, {}
        for name, length in WINDOWS.items():
            begin = end - length
            self.crashes[name] = sum(1 for time, kind in ends if kind == CRASH and begin <= time <= end)
            self.shutdowns[name] = sum(1 for time, kind in ends
                                       if kind == SHUTDOWN and begin <= time <= end)
            covered, up = begin, 0
            for start, stop in runs:
                start, stop = max(start, covered), min(stop, end)
                if stop > start:
                    up += stop - start
                    covered = stop
            self.uptime[name] = up
            if first is not None:
                self.recorded[name] = max(0, end - max(begin, first))
                if self.recorded[name] > 0:
                    self.ratio[name] = up / self.recorded[name]


class Machine:
    def __init__(self, root, name, records, modified, clock=0):
        self.name = name
        # Seconds the machine's clock is ahead of the real one.
        self.clock = clock
        self.logs = os.path.join(root, name, "log")
        self.textfiles = os.path.join(root, name, "textfiles")
        self.runtime = os.path.join(root, name, "run")
        for directory in (self.logs, self.textfiles, self.runtime):
            os.makedirs(directory, mode=0o700)
        self.log = os.path.join(self.logs, "Uptraq.log")
        self.write(records, modified)
        # Set when its node exporter listens.
        self.port = self.address = None
        self.figures = None

    def write(self, records, modified):
        with open(self.log, "wb") as out:
            out.write(record_bytes(records))
        os.utime(self.log, (modified, modified))

    def mark_repaired(self, record):
        """Marks the record as one the repair of a misaligned log put in."""
        with open(self.log, "r+b") as data:
            data.seek(record * 8 + 5)
            data.write(b"R")

    def records(self):
        """The log's records, less the entries a repair touched: they count
        in no figure."""
        if not os.path.exists(self.log):
            return []
        with open(self.log, "rb") as data:
            raw = data.read()
        records = [raw[i:i + 8] for i in range(0, len(raw) - 7, 8)]
        kept = []
        for n in range(0, len(records), 2):
            entry = records[n:n + 2]
            if all(record[5:6] != b"R" for record in entry):
                kept += [struct.unpack("<ibxxx", record) for record in entry]
        return kept

    def now(self):
        return int(time.time()) + self.clock


class Clocks:
    """node_time_seconds of the machines with a wrong clock, kept in a
    textfile of their own by a thread, as their time collector would say."""

    def __init__(self, machines):
        self.machines = machines
        self.done = threading.Event()
        self.write()
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def write(self):
        for machine in self.machines:
            path = os.path.join(machine.textfiles, "clock.prom")
            with open(path + ".new", "w") as out:
                out.write("# HELP node_time_seconds System time in seconds since epoch (1970).\n"
                          "# TYPE node_time_seconds gauge\nnode_time_seconds %.3f\n"
                          % (time.time() + machine.clock))
            os.replace(path + ".new", path)

    def run(self):
        while not self.done.wait(0.2):
            self.write()

    def close(self):
        self.done.set()
        self.thread.join(timeout=10)


class Fleet:
    def __init__(self, metrics, service_template, faketime):
        self.processes = []
        self.root = tempfile.mkdtemp(prefix="uptraq-fleet-")
        self.command = self.unit_command(metrics, service_template)
        self.faketime = faketime

    @staticmethod
    def unit_command(metrics, service_template):
        """The service's ExecStart, with the installed program's path."""
        with open(service_template) as unit:
            lines = [line.strip() for line in unit]
        start = [line for line in lines if line.startswith("ExecStart=")]
        assert len(start) == 1, start
        words = shlex.split(start[0][len("ExecStart="):])
        assert words[0] == "@UPTRAQ_METRICS_PATH@", words
        return [metrics] + words[1:]

    def feed(self, machine):
        """What uptraq-metrics.service does when the machine's log changes;
        on a machine with a wrong clock, under that clock."""
        command = [word.replace("${TEXTFILE_DIR}", machine.textfiles) for word in self.command]
        env = dict(os.environ, UPTRAQ_LOG_DIR=machine.logs)
        if machine.clock:
            env.update(LD_PRELOAD=self.faketime, FAKETIME="%+d" % machine.clock, NO_FAKE_STAT="1",
                       FAKETIME_DONT_FAKE_MONOTONIC="1")
        while True:
            present = machine.now()
            done = subprocess.run(command, env=env, capture_output=True, text=True,
                                  timeout=PATIENCE, stdin=subprocess.DEVNULL, check=False)
            # Again in the rare case a 5-minute step passed meanwhile.
            if machine.now() // STEP == present // STEP:
                break
        assert done.returncode == 0, (command, done.stderr)
        assert os.path.exists(os.path.join(machine.textfiles, "uptraq.prom"))
        machine.figures = Figures(machine.records(), present)

    def start(self, command, log_name, env=None):
        log = open(os.path.join(self.root, log_name), "wb")
        process = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT,
                                   stdin=subprocess.DEVNULL, env=env)
        log.close()
        self.processes.append(process)
        return process

    def listen(self, command, log_name, ready_path):
        """Starts the server command(port) makes on a free loopback port
        and waits until it answers ready_path; on another port when the
        one picked was taken meanwhile (other tests pick ports too), at
        most 5 times. Answers (process, port)."""
        for _ in range(5):
            port = free_port()
            process = self.start(command(port), log_name)

            def state():
                if process.poll() is not None:
                    return "exited"
                try:
                    with urllib.request.urlopen("http://127.0.0.1:%d%s" % (port, ready_path),
                                                timeout=5):
                        pass
                except OSError:
                    return None
                return "ready" if process.poll() is None else "exited"
            if wait_for("%s listening on %d" % (log_name, port), state) == "ready":
                return process, port
            self.processes.remove(process)
        raise AssertionError("%s found no free port" % log_name)

    def stop(self, process, sig=signal.SIGTERM):
        if process.poll() is None:
            process.send_signal(signal.SIGCONT)
            process.send_signal(sig)
        try:
            return process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            return process.wait(timeout=10)

    def close(self):
        for process in reversed(self.processes):
            self.stop(process)
        shutil.rmtree(self.root, ignore_errors=True)

    def show_logs(self):
        for name in sorted(os.listdir(self.root)):
            path = os.path.join(self.root, name)
            if name.endswith(".out") and os.path.isfile(path):
                with open(path, errors="replace") as out:
                    print("--- %s (last lines)\n%s" % (name, "".join(out.readlines()[-15:])))


class Prometheus:
    def __init__(self, port):
        self.base = "http://127.0.0.1:%d" % port

    def get(self, path, **query):
        url = self.base + path + ("?" + urllib.parse.urlencode(query) if query else "")
        try:
            with urllib.request.urlopen(url, timeout=5) as answer:
                return json.load(answer)["data"]
        except OSError:
            return None

    def series(self, expression):
        """The instant vector as [(labels, value)]; None while down."""
        data = self.get("/api/v1/query", query=expression)
        if data is None:
            return None
        assert data["resultType"] == "vector", (expression, data)
        return [(r["metric"], float(r["value"][1])) for r in data["result"]]

    def query(self, expression):
        """The instant vector as {instance or '': value}; None while down."""
        found = self.series(expression)
        return None if found is None else {labels.get("instance", ""): value
                                            for labels, value in found}

    def last_of_range(self, expression, seconds=30):
        """The last value of each series over the last seconds, as a range
        query (a graph panel's) answers it."""
        end = time.time()
        data = self.get("/api/v1/query_range", query=expression, start="%.3f" % (end - seconds),
                        end="%.3f" % end, step="1")
        assert data is not None and data["resultType"] == "matrix", (expression, data)
        return {r["metric"].get("instance", ""): float(r["values"][-1][1]) for r in data["result"]}

    def alerts(self, name, states=("firing", "pending")):
        """{instance: state} of the alert's instances."""
        data = self.get("/api/v1/alerts")
        if data is None:
            return None
        return {a["labels"]["instance"]: a["state"] for a in data["alerts"]
                if a["labels"]["alertname"] == name and a["state"] in states}

    def alert_details(self, name):
        data = self.get("/api/v1/alerts")
        return {a["labels"]["instance"]: a for a in data["alerts"]
                if a["labels"]["alertname"] == name}


class Webhooks:
    """Alertmanager's webhook receivers: every notification posted to
    http://127.0.0.1:PORT/RECEIVER, kept as (receiver, status, alertname,
    instance, labels)."""

    def __init__(self):
        self.received = []
        self.lock = threading.Lock()
        hooks = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_POST(self):
                body = json.loads(self.rfile.read(int(self.headers["Content-Length"])))
                with hooks.lock:
                    for alert in body["alerts"]:
                        labels = alert["labels"]
                        hooks.received.append((self.path.strip("/"), alert["status"],
                                               labels["alertname"], labels.get("instance"), labels))
                self.send_response(200)
                self.end_headers()

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.port = self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def notes(self):
        with self.lock:
            return list(self.received)

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def alertmanager_config(example, webhooks, path):
    """The shipped example configuration with the receivers on the test's
    webhook server, and its waits shortened from seconds and minutes to one
    second so that notifications come while the test runs."""
    with open(example) as text:
        config = text.read()
    config, hooks = re.subn(r"http://127\.0\.0\.1:5001/", "http://127.0.0.1:%d/" % webhooks.port,
                            config)
    assert hooks == 3, config
    for wait in ("group_wait", "group_interval"):
        config, changed = re.subn(r"(?m)^(  %s:) .*$" % wait, r"\1 1s", config)
        assert changed == 1, (wait, config)
    with open(path, "w") as out:
        out.write(config)


def readme_questions(readme):
    """The operator's questions in the README, {question: query}: the
    indented lines after the line that announces them."""
    with open(readme) as text:
        lines = text.read().split("\n")
    at = next(n for n, line in enumerate(lines) if line.startswith("An operator's questions"))
    questions = {}
    for line in lines[at + 2:]:
        if not line.startswith("    "):
            break
        query, question = line.strip().rsplit(" # ", 1)
        questions[question] = query.strip()
    assert len(questions) >= 5, questions
    return questions


def dashboard_queries(dashboard):
    """{panel title: (query, whether the panel graphs a range)}, with the
    team and job variables at "All" as Grafana fills them in. Checks what
    an import needs: the data source asked for, and tables in table
    format."""
    with open(dashboard) as text:
        board = json.load(text)
    assert [i["name"] for i in board["__inputs"] if i["type"] == "datasource"] == ["DS_PROMETHEUS"]
    variables = {v["name"]: v for v in board["templating"]["list"]}
    assert {"team", "job"} <= set(variables), variables
    queries = {}
    for panel in board["panels"]:
        targets = panel["targets"]
        assert len(targets) == 1, panel["title"]
        assert panel["datasource"]["uid"] == targets[0]["datasource"]["uid"] == "${DS_PROMETHEUS}"
        if panel["type"] == "table":
            assert targets[0].get("format") == "table" and targets[0]["instant"], panel
        expr = targets[0]["expr"]
        for name in ("team", "job"):
            expr = expr.replace("$" + name, variables[name]["allValue"])
        assert "$" not in expr, expr
        queries[panel["title"]] = (expr, not targets[0].get("instant", False))
    return queries


def close_to(found, expected, tolerance=1e-6):
    """Whether two {key: number} agree, keys and values."""
    return (found is not None and set(found) == set(expected)
            and all(math.isclose(found[k], expected[k], rel_tol=tolerance, abs_tol=tolerance)
                    for k in expected))


def page_text(chromium, url, profile):
    command = [chromium, "--headless", "--disable-gpu", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               "--user-data-dir=" + profile, "--dump-dom", url]
    if os.geteuid() == 0:
        command.insert(1, "--no-sandbox")
    done = subprocess.run(command, capture_output=True, text=True, timeout=120,
                          stdin=subprocess.DEVNULL, check=False)
    assert done.returncode == 0, done.stderr
    return done.stdout


def write_wtmp(path, boots_ending, running_boot):
    """A wtmp holding one boot of an hour per end time, each ended by the
    next reboot (a crash at its last login), then the running boot; written
    by utmpdump from its text form."""
    def line(fields, when):
        return "%s [0.0.0.0        ] [%s]\n" % (
            fields, time.strftime("%Y-%m-%dT%H:%M:%S,000000+00:00", time.gmtime(when)))
    reboot = "[2] [00000] [~~  ] [reboot  ] [~           ] [6.1.0               ]"
    login = "[7] [01234] [tty1] [alice   ] [tty1        ] [                    ]"
    text = "".join(line(reboot, end - HOUR) + line(login, end) for end in boots_ending)
    text += line(reboot, running_boot)
    with open(path, "wb") as out:
        subprocess.run(["utmpdump", "--reverse"], input=text.encode(), stdout=out,
                       stderr=subprocess.PIPE, timeout=PATIENCE, check=True)


def crashed_runs(count, last_end, spacing=DAY):
    """count runs of an hour each that crashed, the last ending at last_end."""
    records = []
    for n in range(count):
        end = last_end - (count - 1 - n) * spacing
        records += [(end - HOUR, 0), (end, CRASH)]
    return records


def main(metrics, uptraqd, importer, rules, recording, service_template, path_unit, faketime,
         consoles, dashboard, readme, chromium, alertmanager_example):
    prometheus_binary = shutil.which("prometheus")
    exporter_binary = shutil.which("prometheus-node-exporter")
    alertmanager_binary = shutil.which("prometheus-alertmanager")
    if prometheus_binary is None or exporter_binary is None or alertmanager_binary is None:
        print("skipped: Debian's prometheus, prometheus-node-exporter and "
              "prometheus-alertmanager are not all installed")
        return SKIPPED

    began = time.monotonic()
    now = int(time.time())
    # This boot's start as the recorder computes it.
    boot = now - int(time.clock_gettime(time.CLOCK_BOOTTIME))
    # alpha's last boot lies before this machine's: the recorder, started
    # below, finds it ended without a shutdown. beta has run longest.
    last = min(now - 2 * DAY, boot - DAY)
    longest = last - DAY
    histories = {
        "alpha": ([(last - 8 * DAY, 0), (last - 8 * DAY + 10800, 1),
                   (last - 5 * DAY, 0), (last - 5 * DAY + 3600, 2), (last, 0)], now - 30, 0),
        # Recording stopped two hours ago.
        "beta": ([(longest - 20 * DAY, 0), (longest - 19 * DAY, 1), (longest, 0)], now - 7200, 0),
        "gamma": ([(now - 30 * DAY + HOUR, 0), (now - 29 * DAY, 2), (now - 28 * DAY, 0),
                   (now - 27 * DAY, 2), (now - 7 * DAY - HOUR, 0), (now - 6 * DAY, 1),
                   (now - DAY, 0)], now - 20, 0),
        # Gets 999 old boots imported below.
        "imported": ([(now - 3 * DAY, 0)], now - 20, 0),
        # 15 crashes, 2 this week; an older copy of the log comes back below.
        "restored": (crashed_runs(13, now - 60 * DAY) + crashed_runs(2, now - 2 * DAY)
                     + [(now - DAY, 0)], now - 20, 0),
        # 4 crashes within the week, the last two hours ago.
        "often": (crashed_runs(4, now - 2 * HOUR) + [(now - HOUR - 300, 0)], now - 20, 0),
        # In a crash loop: 3 crashes within the hour after one this week.
        "loop": (crashed_runs(1, now - 3 * DAY) + [(now - 3000, 0), (now - 2700, 2), (now - 2400, 0),
                                                   (now - 2100, 2), (now - 1800, 0), (now - 1500, 2),
                                                   (now - 240, 0)], now - 20, 0),
        # Mended: the repair put a crash record before its running boot
        # (marked below), which must page nobody.
        "mended": ([(now - 10 * DAY, 0), (now - 9 * DAY, 1), (now - 5 * DAY, 0), (now - 600, 2),
                    (now - 300, 0)], now - 20, 0),
        # Lost power two hours ago; comes back below.
        "outage": ([(now - 5 * DAY, 0)], now - 7200, 0),
        # A clock an hour behind, recording as it should.
        "behind": ([(now - HOUR - 2 * DAY, 0)], now - HOUR - 20, -HOUR),
        # A clock a day ahead: crashed 10 minutes ago by that clock.
        "ahead": ([(now + DAY - 10 * DAY, 0), (now + DAY - 700, 2), (now + DAY - 600, 0)],
                  now + DAY - 20, DAY),
        # Its log is deleted below.
        "nolog": ([(now - DAY, 0)], now - 20, 0),
        # An exporter without any uptraq.prom.
        "bare": ([], now, 0),
    }

    # The target labels an operator routes by.
    teams = {name: "web" if n % 2 == 0 else "db" for n, name in enumerate(histories)}

    fleet = Fleet(metrics, service_template, faketime)
    clocks = None
    webhooks = Webhooks()
    try:
        machines = {name: Machine(fleet.root, name, records, modified, clock)
                    for name, (records, modified, clock) in histories.items()}
        os.remove(machines["bare"].log)
        machines["mended"].mark_repaired(3)
        clocks = Clocks([m for m in machines.values() if m.clock])
        for machine in machines.values():
            if machine.name != "bare":
                fleet.feed(machine)
            collectors = ["--collector.textfile"] + ([] if machine.clock else ["--collector.time"])
            _, machine.port = fleet.listen(
                lambda port: [exporter_binary, "--web.listen-address=127.0.0.1:%d" % port,
                              "--collector.disable-defaults",
                              "--collector.textfile.directory=" + machine.textfiles] + collectors,
                machine.name + "-exporter.out", "/metrics")
            machine.address = "127.0.0.1:%d" % machine.port
        exporters = {name: process for name, process in zip(machines, fleet.processes)}

        alertmanager_yml = os.path.join(fleet.root, "alertmanager.yml")
        alertmanager_config(alertmanager_example, webhooks, alertmanager_yml)
        _, alertmanager_port = fleet.listen(
            lambda port: [alertmanager_binary, "--config.file=" + alertmanager_yml,
                          "--storage.path=" + os.path.join(fleet.root, "alertmanager"),
                          "--web.listen-address=127.0.0.1:%d" % port, "--cluster.listen-address="],
            "alertmanager.out", "/-/ready")
        # The shipped rules, but kept firing for 30 s instead of 5 minutes,
        # so that an alert resolves within the test.
        with open(rules) as text:
            quick_rules = text.read().replace("keep_firing_for: 5m", "keep_firing_for: 30s")
        assert quick_rules.count("keep_firing_for: 30s") == 5, quick_rules
        rules = os.path.join(fleet.root, "uptraq.rules.yml")
        with open(rules, "w") as out:
            out.write(quick_rules)
        config = os.path.join(fleet.root, "prometheus.yml")
        groups = "".join(
            "      - targets: [%s]\n        labels: {team: %s, site: %s}\n"
            % (", ".join('"%s"' % m.address for name, m in machines.items() if teams[name] == team),
               team, site) for team, site in (("web", "ams"), ("db", "fra")))
        with open(config, "w") as out:
            out.write("global:\n  scrape_interval: 1s\n  evaluation_interval: 1s\n"
                      "rule_files:\n  - %s\n  - %s\n"
                      "alerting:\n  alertmanagers:\n    - static_configs:\n"
                      "        - targets: [\"127.0.0.1:%d\"]\n"
                      "scrape_configs:\n  - job_name: node\n    static_configs:\n%s"
                      % (json.dumps(os.path.abspath(rules)), json.dumps(os.path.abspath(recording)),
                         alertmanager_port, groups))
        libraries = os.path.join(fleet.root, "console_libraries")
        os.mkdir(libraries)
        _, prometheus_port = fleet.listen(
            lambda port: [prometheus_binary, "--config.file=" + config,
                          "--storage.tsdb.path=" + os.path.join(fleet.root, "tsdb"),
                          "--web.console.templates=" + os.path.abspath(consoles),
                          "--web.console.libraries=" + libraries,
                          "--web.listen-address=127.0.0.1:%d" % port],
            "prometheus.out", "/-/ready")
        prometheus = Prometheus(prometheus_port)
        instance = {name: machine.address for name, machine in machines.items()}
        recorded = [m for m in machines.values() if m.figures is not None]

        def sums():
            answer = {}
            for figure in ("boots", "crashes", "shutdowns"):
                value = prometheus.query("sum(uptraq_log_%s)" % figure)
                answer[figure] = int(value[""]) if value else None
            return answer

        def expected():
            counts = [totals(m.records()) for m in recorded]
            return {figure: sum(c[figure] for c in counts) for figure in counts[0]}

        def windows_match():
            """Every machine's window figures are what its log says."""
            for family in ("crashes", "shutdowns", "uptime_seconds", "uptime_ratio"):
                found = prometheus.series("uptraq_recent_" + family)
                if found is None:
                    return False
                found = {(labels["instance"], labels["window"]): value for labels, value in found}
                want = {}
                for m in recorded:
                    table = {"crashes": m.figures.crashes, "shutdowns": m.figures.shutdowns,
                             "uptime_seconds": m.figures.uptime,
                             "uptime_ratio": m.figures.ratio}[family]
                    for window, value in table.items():
                        if family == "crashes" or family == "shutdowns" or window in UPTIME_WINDOWS:
                            want[(m.address, window)] = value
                if not close_to(found, want):
                    return False
            return True

        def alerts_are(name, expect):
            """Waits until the alert is on the machines named, in the state
            given; a state None is either, for the alerts that are pending
            for minutes before they fire."""
            def met():
                found = prometheus.alerts(name)
                return found is not None and set(found) == {instance[n] for n in expect} and all(
                    state is None or found[instance[n]] == state for n, state in expect.items())
            return wait_for("%s on %s" % (name, sorted(expect)), met)

        wait_for("the machines scraped",
                 lambda: prometheus.query("count(uptraq_log_boots)") == {"": len(recorded)}
                 and prometheus.query("count(up == 1)") == {"": len(machines)})
        assert prometheus.query("max(node_textfile_scrape_error)") == {"": 0.0}
        assert sums() == expected(), (sums(), expected())
        wait_for("the window figures of the logs", windows_match)
        # Silent for the wrong clocks: behind's heartbeat is an hour old by
        # the server's clock, ahead's crash a day in the future.
        alerts_are("UptraqRecordingStopped", {"beta": None, "outage": None})
        alerts_are("UptraqFiguresMissing", {"bare": None})
        alerts_are("UptraqMachineCrashed", {"ahead": "firing", "loop": "firing"})
        alerts_are("UptraqFrequentCrashes", {"often": "firing", "loop": "firing"})
        alerts_are("UptraqCrashLoop", {"loop": "firing"})
        ahead = prometheus.alert_details("UptraqMachineCrashed")[instance["ahead"]]
        assert 600 <= float(ahead["value"]) < 700, ahead
        assert "started 10m" in ahead["annotations"]["description"], ahead

        # 999 old boots imported; an older log restored; a log deleted; the
        # machine out for two hours comes back, its recorder writing the
        # crash record and the new start.
        imported = machines["imported"]
        wtmp = os.path.join(fleet.root, "wtmp")
        first = imported.records()[0][0]
        write_wtmp(wtmp, [now - 119 * DAY - n * 2 * HOUR for n in range(998, -1, -1)], first)
        done = subprocess.run([importer, "--no-journal", "--wtmp=" + wtmp],
                              env=dict(os.environ, UPTRAQ_LOG_DIR=imported.logs), capture_output=True,
                              text=True, timeout=PATIENCE, stdin=subprocess.DEVNULL, check=False)
        assert done.returncode == 0, (done.stdout, done.stderr)
        assert totals(imported.records()) == {"boots": 1000, "crashes": 999, "shutdowns": 0}, (
            done.stdout, totals(imported.records()))
        os.utime(imported.log, (now - 20, now - 20))
        restored = machines["restored"]
        restored.write(crashed_runs(9, now - 60 * DAY) + crashed_runs(1, now - 10 * DAY)
                       + [(now - 9 * DAY, 0)], now - 20)
        os.remove(machines["nolog"].log)
        outage = machines["outage"]
        outage.write(outage.records() + [(now - 7200, 2), (int(time.time()) - 10, 0)], time.time())
        for name in ("imported", "restored", "nolog", "outage"):
            fleet.feed(machines[name])
        wait_for("the figures after import and restore",
                 lambda: prometheus.query("uptraq_log_crashes{instance=%s}"
                                          % json.dumps(instance["imported"])) == {
                                              instance["imported"]: 999.0}
                 and prometheus.query("uptraq_log_crashes{instance=%s}"
                                      % json.dumps(instance["restored"])) == {
                                          instance["restored"]: 10.0})
        wait_for("the fleet's sums after import and restore", lambda: sums() == expected())
        wait_for("the window figures after import and restore", windows_match)
        # The log's contents went down on the restore: none of them is a
        # counter, which would read as a reset.
        kinds = {name: entries[0]["type"] for name, entries in prometheus.get("/api/v1/metadata").items()
                 if name.startswith("uptraq_")}
        assert kinds and all(kind != "counter" for kind in kinds.values()), kinds
        alerts_are("UptraqMachineCrashed", {"ahead": "firing", "outage": "firing", "loop": "firing"})
        alerts_are("UptraqRecordingStopped", {"beta": None})
        alerts_are("UptraqFiguresMissing", {"bare": None, "nolog": None})
        # Evaluated since: the crash alert on outage came from the new figures.
        assert prometheus.alerts("UptraqFrequentCrashes") == {instance["often"]: "firing",
                                                              instance["loop"]: "firing"}

        # alpha boots again: its recorder writes the crash and the new start.
        alpha = machines["alpha"]
        before = os.path.getsize(alpha.log)
        watch = PathWatch(path_unit, alpha.log)
        recorder_env = dict(os.environ, UPTRAQ_LOG_DIR=alpha.logs, XDG_RUNTIME_DIR=alpha.runtime)
        recorder = fleet.start([uptraqd], "alpha-uptraqd.out", env=recorder_env)
        wait_for("alpha's crash and start records",
                 lambda: os.path.getsize(alpha.log) == before + 16)
        assert alpha.records()[-2][1] == 2, alpha.records()
        wait_for("the path unit's event at alpha's start", watch.triggered)
        fleet.feed(alpha)
        alerts_are("UptraqMachineCrashed",
                   {"ahead": "firing", "outage": "firing", "alpha": "firing", "loop": "firing"})
        wait_for("the fleet's sums with alpha's crash", lambda: sums() == expected())

        # alpha's exporter stops answering for 20 s during the alert: the
        # alert fires on throughout, from the same moment.
        since = prometheus.alert_details("UptraqMachineCrashed")[instance["alpha"]]["activeAt"]
        exporters["alpha"].send_signal(signal.SIGSTOP)
        alpha_up = "up{instance=%s}" % json.dumps(instance["alpha"])
        wait_for("alpha's scrapes failing", lambda: prometheus.query(alpha_up) == {
            instance["alpha"]: 0.0})
        gap_end = time.monotonic() + 20
        while time.monotonic() < gap_end:
            seen = prometheus.alerts("UptraqMachineCrashed")
            assert seen is not None and seen.get(instance["alpha"]) == "firing", seen
            time.sleep(0.5)
        assert prometheus.query(alpha_up) == {instance["alpha"]: 0.0}
        exporters["alpha"].send_signal(signal.SIGCONT)
        wait_for("alpha's scrapes again", lambda: prometheus.query(alpha_up) == {
            instance["alpha"]: 1.0})
        assert prometheus.alert_details("UptraqMachineCrashed")[instance["alpha"]][
            "activeAt"] == since

        # alpha's recorder stops, as at a shutdown, and is started again
        # within the same boot: it takes the shutdown record back.
        watch.triggered()
        assert fleet.stop(recorder) == 0
        assert watch.triggered(), "the shutdown record raised no event for the path unit"
        watch.close()
        fleet.feed(alpha)
        assert alpha.figures.shutdowns["24h"] == 1
        wait_for("the fleet's sums with alpha's shutdown", lambda: sums() == expected())
        wait_for("alpha's shutdown in its window figures", windows_match)
        stopped = os.path.getsize(alpha.log)
        fleet.start([uptraqd], "alpha-uptraqd-again.out", env=recorder_env)
        wait_for("alpha's shutdown record taken back",
                 lambda: os.path.getsize(alpha.log) == stopped - 8)
        fleet.feed(alpha)
        assert alpha.figures.shutdowns["24h"] == 0
        wait_for("the fleet's sums after the restart", lambda: sums() == expected())
        wait_for("the window figures after the restart", windows_match)
        alerts_are("UptraqMachineCrashed",
                   {"ahead": "firing", "outage": "firing", "alpha": "firing", "loop": "firing"})
        alerts_are("UptraqRecordingStopped", {"beta": None})
        alerts_are("UptraqFiguresMissing", {"bare": None, "nolog": None})
        assert prometheus.alerts("UptraqFrequentCrashes") == {instance["often"]: "firing",
                                                              instance["loop"]: "firing"}

        # The README's questions and the dashboard's queries, answered as
        # the logs say.
        figures = {m.address: m.figures for m in recorded}
        ratios = {a: f.ratio["30d"] for a, f in figures.items() if "30d" in f.ratio}
        availability = {"": sum(f.uptime["30d"] for f in figures.values())
                        / sum(f.recorded.get("30d", 0) for f in figures.values())}
        mtbf = {"": sum(f.uptime["30d"] for f in figures.values())
                / sum(f.crashes["30d"] for f in figures.values())}
        running = {m.address: m.now() - m.records()[-1][0] for m in recorded
                   if len(m.records()) % 2 == 1}
        ranked = sorted(running, key=running.get, reverse=True)
        not_recording = {instance[n] for n in ("beta", "bare", "nolog")}
        # Beside beta's heartbeat age, the machines without figures are a
        # state (-1, shown as "no figures"), not a number of seconds.
        stale = prometheus.query(dashboard_queries(dashboard)["Machines not recording"][0])
        assert stale[instance["bare"]] == stale[instance["nolog"]] == -1.0, stale
        assert stale[instance["beta"]] > 600 and set(stale) == not_recording, stale
        answers = {
            "Which machines crashed this week?": (
                {a: f.crashes["7d"] for a, f in figures.items() if f.crashes["7d"] > 0}, True),
            "How many crashes across the fleet in 30 days?": (
                {"": sum(f.crashes["30d"] for f in figures.values())}, True),
            "Which machines are up longest?": (set(ranked[:5]), False),
            "Whose running boot followed a crash?": (
                {m.address: 1 for m in recorded
                 if len(m.records()) % 2 == 1 and len(m.records()) > 1
                 and m.records()[-2][1] == CRASH}, True),
            "Who was up less than 99 % of the month?": (
                {a: r for a, r in ratios.items() if r < 0.99}, True),
            "How available is the fleet?": (availability, True),
            "How long between crashes?": (mtbf, True),
            "Where did recording stop?": ({instance["beta"]}, False),
            # Only alpha's running boot has facts, written by its recorder:
            # one boot under this machine's kernel, no crash. The kernel
            # view of a fleet is the federation test's.
            "Which kernel crashes most since the rollout?": ({"": 0.0}, True),
        }
        questions = readme_questions(readme)
        versions = questions.pop("Which versions run?")
        assert set(questions) == set(answers), set(questions) ^ set(answers)
        for question, query in questions.items():
            want, with_values = answers[question]
            wait_for("the README's answer to %r (%s)" % (question, query),
                     lambda: close_to(prometheus.query(query), want) if with_values
                     else set(prometheus.query(query) or {}) == want)
        assert prometheus.series(versions) == [({"version": "0.6.0"}, float(len(recorded)))]

        least = sorted(ratios, key=ratios.get)[:20]
        panels = {
            "Fleet awake share, 30 days": (availability, True),
            "Mean time between crashes, 30 days": (mtbf, True),
            "Machines up longest": (set(ranked[:10]), False),
            "Crashes per day across the fleet": (
                {"": sum(f.crashes["24h"] for f in figures.values())}, True),
            "Least available machines, 30 days": ({a: ratios[a] for a in least}, True),
            # Heartbeat ages, and -1 (shown as "no figures") for the two
            # machines without any.
            "Machines not recording": (not_recording, False),
            "Crashes per boot by kernel release, 30 days": ({"": 0.0}, True),
        }
        queries = dashboard_queries(dashboard)
        assert set(queries) == set(panels), set(queries) ^ set(panels)
        for title, (query, ranged) in queries.items():
            want, with_values = panels[title]
            ask = prometheus.last_of_range if ranged else prometheus.query
            wait_for("the dashboard's %r (%s)" % (title, query),
                     lambda: close_to(ask(query), want) if with_values
                     else set(ask(query) or {}) == want)

        # The console page, as a browser shows it.
        name_of = {address: name for name, address in instance.items()}
        page = page_text(chromium, prometheus.base + "/consoles/uptraq-fleet.html",
                         os.path.join(fleet.root, "chromium"))
        alert_rows = re.findall(r'<tr class="(\w+)"><td>(\w+)</td><td>([^<]+)</td><td>\w+</td>'
                                r'<td>([^<]+)</td>', page)
        firing_now = {(a["labels"]["alertname"], a["labels"]["instance"], a["labels"]["severity"])
                      for a in prometheus.get("/api/v1/alerts")["alerts"] if a["state"] == "firing"}
        assert {(alert, address, severity) for severity, alert, address, _ in alert_rows} == \
            firing_now, (alert_rows, firing_now)
        assert ("UptraqCrashLoop", instance["loop"], "critical") in firing_now, firing_now
        # The rows in order of trouble: those with firing alerts first (loop
        # with three), then by the heartbeat's age, none being the oldest.
        rows = re.findall(r'data-instance="([^"]+)"', page)
        assert sorted(rows) == sorted(instance.values()), rows
        with_alerts = {address for _, address, _ in firing_now}
        assert set(rows[:len(with_alerts)]) == with_alerts, (rows, with_alerts)
        n = len(with_alerts)
        assert rows[0] == instance["loop"], [name_of[r] for r in rows]
        assert set(rows[n:n + 2]) == {instance["bare"], instance["nolog"]}, [name_of[r] for r in rows]
        assert rows[n + 2] == instance["beta"], [name_of[r] for r in rows]
        bare_row = page[page.index('data-instance="%s"' % instance["bare"]):]
        assert bare_row[:bare_row.index("</tr>")].count("no figures") == 1, bare_row
        team_row = bare_row[:bare_row.index("</tr>")]
        assert "<td>%s</td>" % teams["bare"] in team_row, team_row
        shown = re.search(r"awake share over 30 days:\s*([0-9.]+)%", page)
        assert shown and math.isclose(float(shown.group(1)), 100 * availability[""], rel_tol=1e-3), (
            shown, availability)
        by_team = page_text(chromium, prometheus.base + "/consoles/uptraq-fleet.html?label=team",
                            os.path.join(fleet.root, "chromium"))
        assert "<th>team</th>" in by_team and "<td>%s</td><td>%s</td>" % (
            teams["bare"], teams["bare"]) in by_team, by_team


        # Through Alertmanager: each firing alert reaches its team's
        # receiver once, with the target's labels; the loop pages once, its
        # crash and frequent-crash alerts inhibited; the mended log pages
        # nobody.
        firing = {("UptraqMachineCrashed", n) for n in ("ahead", "outage", "alpha")} | {
            ("UptraqFrequentCrashes", "often"), ("UptraqCrashLoop", "loop")}

        def delivered(status):
            return [(alert, name_of[address], receiver, labels)
                    for receiver, state, alert, address, labels in webhooks.notes()
                    if state == status]

        wait_for("the firing alerts at their receivers",
                 lambda: firing <= {(alert, name) for alert, name, _, _ in delivered("firing")})
        for alert, name, receiver, labels in delivered("firing"):
            assert receiver == "team-" + teams[name], (alert, name, receiver)
            assert labels["team"] == teams[name] and labels["site"] in ("ams", "fra"), labels
            assert name not in ("mended",), (alert, name)
            assert (alert, name) not in {("UptraqMachineCrashed", "loop"),
                                         ("UptraqFrequentCrashes", "loop")}, (alert, name)
        sent = [(alert, name) for alert, name, _, _ in delivered("firing")]
        assert len(sent) == len(set(sent)), sent
        # often is mended: its week empties, and the alert resolves.
        machines["often"].write([(now - 30 * DAY, 0)], time.time())
        fleet.feed(machines["often"])
        wait_for("often's alert resolved at its receiver",
                 lambda: [(a, n, r) for a, n, r, _ in delivered("resolved")
                          if (a, n) == ("UptraqFrequentCrashes", "often")]
                 == [("UptraqFrequentCrashes", "often", "team-db")])
        sent = [(alert, name) for alert, name, _, _ in delivered("firing")]
        assert len(sent) == len(set(sent)), sent

        def names(alert):
            return sorted(name_of[address] for address in prometheus.alerts(alert))
        print("fleet: %d machines, sums %s; firing or pending: crashed %s, frequent %s, "
              "stopped %s, missing %s; %d README questions, %d dashboard panels and the console "
              "page checked, in %.1f s"
              % (len(machines), sums(), names("UptraqMachineCrashed"),
                 names("UptraqFrequentCrashes"), names("UptraqRecordingStopped"),
                 names("UptraqFiguresMissing"), len(questions) + 1, len(queries),
                 time.monotonic() - began))
        return 0
    except BaseException:
        fleet.show_logs()
        raise
    finally:
        if clocks:
            clocks.close()
        fleet.close()
        webhooks.close()


def end_on(number, _frame):
    """A termination signal (ctest's on a timeout, an interrupted run) ends
    the test through its finally: the stopped exporter is woken and ended,
    the temporary directories go."""
    raise SystemExit(128 + number)


if __name__ == "__main__":
    for ending in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(ending, end_on)
    sys.exit(main(*sys.argv[1:]))
