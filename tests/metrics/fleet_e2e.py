"""A fleet of three simulated machines watched by a real Prometheus.

  fleet_e2e.py UPTRAQ_METRICS UPTRAQD RULES SERVICE_TEMPLATE PATH_UNIT

Each machine has its own log with its own history, its own textfile
directory and its own node exporter on a loopback port; each directory is
fed by the command line of uptraq-metrics.service. One Prometheus scrapes the
three every second and evaluates the shipped alert rules. The test checks
the fleet's sums against the three logs, then runs the real recorder on one
machine, whose last boot ended without a shutdown, and waits for the crash
alert; the recorder's writes must raise the file events on which the path
unit starts the service (inotify, with the mask systemd uses for the unit's
kind of path). Everything listens on 127.0.0.1 only; every wait is bounded; every
process it starts is stopped. Exits 77 (skipped) where Debian's prometheus or
prometheus-node-exporter is not installed.
"""
import ctypes
import json
import os
import shlex
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

SKIPPED = 77
DAY = 86400
# Every wait of the test ends by then, met or not: far more than the few
# seconds a wait takes, for a machine busy with other tests.
PATIENCE = 60


def wait_for(what, probe, timeout=PATIENCE):
    """Polls probe until it answers something true; fails after timeout
    with the last answer."""
    deadline = time.monotonic() + timeout
    answer = None
    while time.monotonic() < deadline:
        answer = probe()
        if answer:
            return answer
        time.sleep(0.1)
    raise AssertionError("gave up waiting %d s for %s; last seen: %r" % (timeout, what, answer))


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


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def record_bytes(records):
    return b"".join(struct.pack("<ibxxx", time, kind) for time, kind in records)


def totals(records):
    """The log's counts by position: entry n is records 2n and 2n+1."""
    ends = [kind for _, kind in records[1::2]]
    return {"boots": (len(records) + 1) // 2, "crashes": ends.count(2),
            "shutdowns": ends.count(1)}


class Machine:
    def __init__(self, root, name, records, modified):
        self.name = name
        self.logs = os.path.join(root, name, "log")
        self.textfiles = os.path.join(root, name, "textfiles")
        self.runtime = os.path.join(root, name, "run")
        for directory in (self.logs, self.textfiles, self.runtime):
            os.makedirs(directory, mode=0o700)
        self.log = os.path.join(self.logs, "Uptraq.log")
        with open(self.log, "wb") as out:
            out.write(record_bytes(records))
        os.utime(self.log, (modified, modified))
        self.port = free_port()
        self.address = "127.0.0.1:%d" % self.port

    def records(self):
        with open(self.log, "rb") as data:
            raw = data.read()
        return [struct.unpack("<ibxxx", raw[i:i + 8]) for i in range(0, len(raw) - 7, 8)]


class Fleet:
    def __init__(self, metrics, service_template):
        self.processes = []
        self.root = tempfile.mkdtemp(prefix="uptraq-fleet-")
        self.command = self.unit_command(metrics, service_template)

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
        """What uptraq-metrics.service does when the machine's log changes."""
        command = [word.replace("${TEXTFILE_DIR}", machine.textfiles) for word in self.command]
        env = dict(os.environ, UPTRAQ_LOG_DIR=machine.logs)
        done = subprocess.run(command, env=env, capture_output=True, text=True, timeout=PATIENCE,
                              stdin=subprocess.DEVNULL, check=False)
        assert done.returncode == 0, (command, done.stderr)
        assert os.path.exists(os.path.join(machine.textfiles, "uptraq.prom"))

    def start(self, command, log_name, env=None):
        log = open(os.path.join(self.root, log_name), "wb")
        process = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT,
                                   stdin=subprocess.DEVNULL, env=env)
        log.close()
        self.processes.append(process)
        return process

    def stop(self, process, sig=signal.SIGTERM):
        if process.poll() is None:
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

    def query(self, expression):
        """The instant vector as {instance or '': value}; None while down."""
        data = self.get("/api/v1/query", query=expression)
        if data is None:
            return None
        return {r["metric"].get("instance", ""): float(r["value"][1]) for r in data["result"]}

    def alerts(self, name):
        """{instance: state} of the alert's instances."""
        data = self.get("/api/v1/alerts")
        if data is None:
            return None
        return {a["labels"]["instance"]: a["state"] for a in data["alerts"]
                if a["labels"]["alertname"] == name}


def main(metrics, uptraqd, rules, service_template, path_unit):
    prometheus_binary = shutil.which("prometheus")
    exporter_binary = shutil.which("prometheus-node-exporter")
    if prometheus_binary is None or exporter_binary is None:
        print("skipped: Debian's prometheus and prometheus-node-exporter are not installed")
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
                   (last - 5 * DAY, 0), (last - 5 * DAY + 3600, 2), (last, 0)], now - 30),
        # Recording stopped two hours ago.
        "beta": ([(longest - 20 * DAY, 0), (longest - 19 * DAY, 1), (longest, 0)], now - 7200),
        "gamma": ([(now - 30 * DAY, 0), (now - 29 * DAY, 2), (now - 28 * DAY, 0),
                   (now - 27 * DAY, 2), (now - 7 * DAY, 0), (now - 6 * DAY, 1),
                   (now - DAY, 0)], now - 20),
    }

    fleet = Fleet(metrics, service_template)
    try:
        machines = {name: Machine(fleet.root, name, records, modified)
                    for name, (records, modified) in histories.items()}
        for machine in machines.values():
            fleet.feed(machine)
            fleet.start([exporter_binary, "--web.listen-address=" + machine.address,
                         "--collector.disable-defaults", "--collector.textfile",
                         "--collector.textfile.directory=" + machine.textfiles],
                        machine.name + "-exporter.out")

        prometheus_port = free_port()
        config = os.path.join(fleet.root, "prometheus.yml")
        with open(config, "w") as out:
            out.write("global:\n  scrape_interval: 1s\n  evaluation_interval: 1s\n"
                      "rule_files:\n  - %s\n"
                      "scrape_configs:\n  - job_name: node\n    static_configs:\n"
                      "      - targets: [%s]\n"
                      % (json.dumps(os.path.abspath(rules)),
                         ", ".join('"%s"' % m.address for m in machines.values())))
        fleet.start([prometheus_binary, "--config.file=" + config,
                     "--storage.tsdb.path=" + os.path.join(fleet.root, "tsdb"),
                     "--web.listen-address=127.0.0.1:%d" % prometheus_port],
                    "prometheus.out")
        prometheus = Prometheus(prometheus_port)
        instance = {name: machine.address for name, machine in machines.items()}

        def sums():
            answer = {}
            for figure in ("boots", "crashes", "shutdowns"):
                value = prometheus.query("sum(uptraq_%s_total)" % figure)
                answer[figure] = int(value[""]) if value else None
            return answer

        def expected():
            counts = [totals(machine.records()) for machine in machines.values()]
            return {figure: sum(c[figure] for c in counts) for figure in counts[0]}

        wait_for("three machines scraped",
                 lambda: prometheus.query("count(uptraq_boots_total)") == {"": 3.0}
                 and prometheus.query("count(up == 1)") == {"": 3.0})
        assert prometheus.query("max(node_textfile_scrape_error)") == {"": 0.0}
        assert sums() == expected() == {"boots": 9, "crashes": 3, "shutdowns": 3}, sums()
        # The README's examples: the longest running machine, and where
        # recording stopped.
        up_longest = prometheus.query("topk(1, time() - uptraq_boot_timestamp_seconds)")
        assert list(up_longest) == [instance["beta"]], up_longest
        wait_for("beta's recording found stopped",
                 lambda: prometheus.alerts("UptraqRecordingStopped") == {instance["beta"]: "pending"})
        assert prometheus.alerts("UptraqMachineCrashed") == {}

        # alpha boots again: its recorder writes the crash and the new start.
        alpha = machines["alpha"]
        before = os.path.getsize(alpha.log)
        watch = PathWatch(path_unit, alpha.log)
        recorder = fleet.start([uptraqd], "alpha-uptraqd.out",
                               env=dict(os.environ, UPTRAQ_LOG_DIR=alpha.logs,
                                        XDG_RUNTIME_DIR=alpha.runtime))
        wait_for("alpha's crash and start records",
                 lambda: os.path.getsize(alpha.log) == before + 16)
        assert alpha.records()[-2][1] == 2, alpha.records()
        wait_for("the path unit's event at alpha's start", watch.triggered)
        fleet.feed(alpha)
        wait_for("the crash alert for alpha",
                 lambda: prometheus.alerts("UptraqMachineCrashed") == {instance["alpha"]: "firing"})
        wait_for("the fleet's sums with alpha's crash", lambda: sums() == expected())
        assert expected()["crashes"] == 4

        # alpha shuts down cleanly.
        watch.triggered()
        assert fleet.stop(recorder) == 0
        assert watch.triggered(), "the shutdown record raised no event for the path unit"
        watch.close()
        fleet.feed(alpha)
        wait_for("the fleet's sums with alpha's shutdown", lambda: sums() == expected())
        assert expected()["shutdowns"] == 4
        print("fleet: sums %s, crash alert fired, in %.1f s" % (sums(), time.monotonic() - began))
        return 0
    except BaseException:
        fleet.show_logs()
        raise
    finally:
        fleet.close()


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
