"""The fleet's figures add up above one Prometheus.

  fleet_federation.py UPTRAQ_METRICS RULES RECORDING DASHBOARD

Four machines' real uptraq-metrics text (their logs and boot facts made
here: three kernel releases, a crash outside the 30 days whose boot lies
before them, eight hours asleep) is served from one loopback server, half
the fleet per path. One Prometheus scrapes the whole fleet; two shards
scrape a half each, record the sums and send everything by remote_write to
Debian's VictoriaMetrics; a third Prometheus federates the shards. The
fleet's availability, mean time between crashes, crash counts and kernel
view are the same, within 1e-9, from the single server, the federating one
and VictoriaMetrics; the kernel view equals the count made here by hand;
every dashboard panel's query answers on all three. Everything listens on
127.0.0.1 only; every wait is bounded. Exits 77 (skipped) where Debian's
prometheus or victoria-metrics is missing.
"""
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

import fleet_support
from fleet_support import TextServer, free_port, labelled, record_bytes

SKIPPED = 77
DAY, HOUR = 86400, 3600
PATIENCE = 90
CRASH, SHUTDOWN = 2, 1


def wait_for(what, probe, timeout=PATIENCE):
    return fleet_support.wait_for(what, probe, timeout)


def fixture(now):
    """{machine: (shard, team, records, facts lines)}; kernels by boot."""
    def boots(runs):
        records, facts = [], []
        for start, end, kind, kernel in runs:
            records.append((start, 0))
            if end is not None:
                records.append((end, kind))
            if kernel:
                facts.append({"boot": start, "kernel": kernel})
        return records, facts

    a_records, a_facts = boots([
        (now - 20 * DAY, now - 19 * DAY, CRASH, "6.1.0-10"),
        (now - 10 * DAY, now - 9 * DAY, SHUTDOWN, "6.1.0-10"),
        (now - 5 * DAY, now - 4 * DAY, CRASH, "6.5.0-1"),
        (now - 3 * DAY, None, None, "6.5.0-1")])
    # Eight hours asleep within the last day.
    a_facts.append({"boot": now - 3 * DAY, "asleep": now - 20 * HOUR, "awake": now - 12 * HOUR})
    b_records, b_facts = boots([
        # Booted before the 30 days, crashed within them.
        (now - 40 * DAY, now - 29 * DAY, CRASH, "6.1.0-10"),
        (now - 25 * DAY, now - 24 * DAY, SHUTDOWN, "6.1.0-10"),
        (now - 8 * DAY, None, None, "6.1.0-13")])
    c_records, c_facts = boots([
        (now - 15 * DAY, now - 14 * DAY, SHUTDOWN, "6.1.0-10"),
        (now - 6 * DAY, now - 5 * DAY, SHUTDOWN, "6.1.0-13"),
        (now - 2 * DAY, None, None, "6.1.0-13")])
    # No boot facts at all.
    d_records, _ = boots([(now - 12 * DAY, now - 11 * DAY, CRASH, None),
                          (now - DAY, None, None, None)])
    return {"a1": ("a", "web", a_records, a_facts), "a2": ("a", "db", b_records, b_facts),
            "b1": ("b", "web", c_records, c_facts), "b2": ("b", "db", d_records, [])}


# The kernel view counted by hand from the fixture: crashes per boot of the
# 30 days. 6.1.0-10: a1's 2 boots and 1 crash, a2's boot 25 days ago and
# its crash 29 days ago (the boot 40 days ago is outside), b1's boot;
# 6.1.0-13: a2's and b1's 2 boots, no crash; 6.5.0-1: a1's 2 boots, 1 crash.
KERNEL_VIEW = {"6.1.0-10": 2 / 4, "6.1.0-13": 0 / 3, "6.5.0-1": 1 / 2}


def machine_text(metrics, root, name, records, facts, now):
    logs = os.path.join(root, name)
    os.makedirs(logs)
    path = os.path.join(logs, "Uptraq.log")
    with open(path, "wb") as out:
        out.write(record_bytes(records))
    os.utime(path, (now - 30, now - 30))
    if facts:
        with open(os.path.join(logs, "Uptraq.facts"), "w") as out:
            out.write("".join(json.dumps(line) + "\n" for line in facts))
    done = subprocess.run([metrics], env=dict(os.environ, UPTRAQ_LOG_DIR=logs),
                          capture_output=True, text=True, timeout=PATIENCE, check=True,
                          stdin=subprocess.DEVNULL)
    return done.stdout


class FleetServer(TextServer):
    """Serves /a and /b, each half of the fleet's figures, one HELP and TYPE
    per family."""

    def __init__(self, halves):
        self.halves = halves
        super().__init__(lambda path: halves.get(path.strip("/")))


def merged(texts):
    """One exposition of several machines' labelled texts: each family's
    samples under its one HELP and TYPE."""
    families, order = {}, []
    for text in texts:
        family = None
        for line in text.splitlines():
            if line.startswith("# HELP "):
                family = line.split()[2]
                if family not in families:
                    families[family] = [line]
                    order.append(family)
            elif line.startswith("# TYPE "):
                if len(families[family]) == 1:
                    families[family].append(line)
            elif line:
                families[family].append(line)
    return "".join("\n".join(families[f]) + "\n" for f in order)


class Server:
    def __init__(self, base):
        self.base = base

    def query(self, expression):
        """{instance or kernel or '': value}; None on an error."""
        url = self.base + "/api/v1/query?" + urllib.parse.urlencode({"query": expression})
        try:
            with urllib.request.urlopen(url, timeout=10) as answer:
                data = json.load(answer)["data"]
        except OSError:
            return None
        return {r["metric"].get("instance", r["metric"].get("kernel", "")): float(r["value"][1])
                for r in data["result"]}


def same(one, other, tolerance=1e-9):
    return (one is not None and other is not None and set(one) == set(other)
            and all(math.isclose(one[k], other[k], rel_tol=tolerance, abs_tol=tolerance)
                    for k in one))


def main(metrics, rules, recording, dashboard):
    prometheus = shutil.which("prometheus")
    victoria = shutil.which("victoria-metrics")
    if prometheus is None or victoria is None:
        print("skipped: Debian's prometheus and victoria-metrics are not both installed")
        return SKIPPED
    began = time.monotonic()
    now = int(time.time())
    root = tempfile.mkdtemp(prefix="uptraq-federation-")
    processes = []
    fleet = None

    def listen(command, name, ready_path, port=None):
        """Starts the server command(port) makes on the port given or a free
        one and waits until it answers ready_path; on another free port when
        the one picked was taken meanwhile, at most 5 times. Answers the
        port."""
        for _ in range(5):
            chosen = port or free_port()
            with open(os.path.join(root, name + ".out"), "wb") as log:
                process = subprocess.Popen(command(chosen), stdout=log, stderr=subprocess.STDOUT,
                                           stdin=subprocess.DEVNULL)
            processes.append(process)

            def state():
                if process.poll() is not None:
                    return "exited"
                try:
                    with urllib.request.urlopen("http://127.0.0.1:%d%s" % (chosen, ready_path),
                                                timeout=5):
                        pass
                except OSError:
                    return None
                return "ready" if process.poll() is None else "exited"
            if wait_for("%s listening on %d" % (name, chosen), state) == "ready":
                return chosen
            processes.remove(process)
            if port:
                break
        raise AssertionError("%s found no free port" % name)

    try:
        machines = fixture(now)
        halves = {"a": [], "b": []}
        for name, (shard, team, records, facts) in machines.items():
            text = machine_text(metrics, root, name, records, facts, now)
            labels = 'instance="%s:9100",job="node",team="%s"' % (name, team)
            halves[shard].append(labelled(text, labels))
            halves[shard].append(labelled("# HELP node_time_seconds System time.\n"
                                          "# TYPE node_time_seconds gauge\n"
                                          "node_time_seconds %d\n" % now, labels))
        fleet = FleetServer({half: merged(texts) for half, texts in halves.items()})

        vm_port = listen(lambda port: [victoria, "-httpListenAddr=127.0.0.1:%d" % port,
                                       "-storageDataPath=" + os.path.join(root, "vm"),
                                       "-retentionPeriod=1", "-search.latencyOffset=0s",
                                       "-search.disableCache"], "victoria-metrics", "/health")
        # The shards' ports are in the federating server's configuration:
        # picked first, each tried once.
        ports = {name: free_port() for name in ("single", "a", "b", "federating")}
        rule_files = "rule_files: [%s, %s]\n" % (json.dumps(os.path.abspath(rules)),
                                                json.dumps(os.path.abspath(recording)))
        head = "global:\n  scrape_interval: 1s\n  evaluation_interval: 1s\n"

        def scrape(paths):
            return ("scrape_configs:\n  - job_name: fleet\n    honor_labels: true\n"
                    "    static_configs:\n" + "".join(
                        "      - targets: [\"127.0.0.1:%d\"]\n        labels: {__metrics_path__: /%s}\n"
                        % (fleet.port, path) for path in paths))

        configs = {
            "single": head + rule_files + scrape(["a", "b"]),
            "federating": head + "scrape_configs:\n  - job_name: federate\n"
                                 "    honor_labels: true\n    metrics_path: /federate\n"
                                 "    params:\n      'match[]': ['{__name__=~\"fleet:.*|kernel:.*|"
                                 "instance:.*|uptraq_.*|node_time_seconds\"}']\n"
                                 "    static_configs:\n      - targets: [\"127.0.0.1:%d\", "
                                 "\"127.0.0.1:%d\"]\n" % (ports["a"], ports["b"]),
        }
        for shard in ("a", "b"):
            configs[shard] = (head + "  external_labels: {shard: %s}\n" % shard + rule_files
                              + scrape([shard])
                              + "remote_write:\n  - url: http://127.0.0.1:%d/api/v1/write\n"
                                "    queue_config: {batch_send_deadline: 1s}\n" % vm_port)
        for name, config in configs.items():
            path = os.path.join(root, name + ".yml")
            with open(path, "w") as out:
                out.write(config)
            listen(lambda port: [prometheus, "--config.file=" + path,
                                 "--storage.tsdb.path=" + os.path.join(root, name + "-tsdb"),
                                 "--web.listen-address=127.0.0.1:%d" % port],
                   name, "/-/ready", ports[name])
        servers = {name: Server("http://127.0.0.1:%d" % ports[name])
                   for name in ("single", "federating")}
        servers["victoria-metrics"] = Server("http://127.0.0.1:%d" % vm_port)
        single = servers["single"]

        # The fleet's figures as operators ask them, summed over whatever
        # servers answer.
        figures = {
            "availability": 'sum(fleet:uptraq_awake_seconds:sum{window="W"})'
                            ' / sum(fleet:uptraq_recorded_seconds:sum{window="W"})',
            "uptime share": 'sum(fleet:uptraq_uptime_seconds:sum{window="W"})'
                            ' / sum(fleet:uptraq_recorded_seconds:sum{window="W"})',
            "mtbf": 'sum(fleet:uptraq_uptime_seconds:sum{window="W"})'
                    ' / (sum(fleet:uptraq_crashes:sum{window="W"}) > 0)',
            "crashes": 'sum(fleet:uptraq_crashes:sum{window="W"})',
        }
        queries = {"%s %s" % (name, window): template.replace('"W"', '"%s"' % window)
                   for name, template in figures.items() for window in ("24h", "7d", "30d")}
        queries["kernel view"] = ("sum by (kernel) (kernel:uptraq_kernel_crashes:sum)"
                                  " / sum by (kernel) (kernel:uptraq_kernel_boots:sum)")
        queries["machines"] = 'sum(fleet:uptraq_machines:count{window="30d"})'
        with open(dashboard) as text:
            for panel in json.load(text)["panels"]:
                expr = panel["targets"][0]["expr"].replace("$team", ".*").replace("$job", ".*")
                queries["panel: " + panel["title"]] = expr

        wait_for("every machine's figures on the single server",
                 lambda: single.query(queries["machines"]) == {"": 4.0})
        for view in ("kernel view", "panel: Crashes per boot by kernel release, 30 days"):
            assert same(single.query(queries[view]), KERNEL_VIEW), (view, single.query(queries[view]))
        asleep = single.query('uptraq_recent_asleep_seconds{window="24h"}')
        assert asleep == {"a1:9100": 8 * HOUR, "a2:9100": 0, "b1:9100": 0}, asleep
        awake = single.query(queries["availability 24h"])[""]
        up = single.query(queries["uptime share 24h"])[""]
        recorded = single.query('sum(uptraq_recent_recorded_seconds{window="24h"})')[""]
        assert math.isclose(up - awake, 8 * HOUR / recorded, rel_tol=1e-12), (up, awake)

        # Panels whose figures move with the present (node_time_seconds) or
        # ask for the scrape targets (up) are compared by their machines, or
        # only asked; the rest by value.
        by_value = {k: q for k, q in queries.items()
                    if "node_time_seconds" not in q and "up{" not in q}
        assert len(by_value) >= len(figures) * 3 + 5, sorted(by_value)
        # Equal answers must not be empty ones: the figures are there.
        for what, query in by_value.items():
            if not what.startswith("mtbf") and "Mean time" not in what:
                assert single.query(query), (what, query)
        for where in ("federating", "victoria-metrics"):
            server = servers[where]
            for what, query in by_value.items():
                wait_for("%s's %s equal to the single server's (%s)" % (where, what, query),
                         lambda: same(server.query(query), single.query(query)))
            for what, query in queries.items():
                if what not in by_value:
                    wait_for("%s answering %s" % (where, what),
                             lambda: server.query(query) is not None)
        up_longest = queries["panel: Machines up longest"]
        assert set(single.query(up_longest)) == {m + ":9100" for m in machines}
        for where in ("federating", "victoria-metrics"):
            assert set(servers[where].query(up_longest)) == set(single.query(up_longest))
        print("federation: %d figures and panels equal on the single server, the federating one "
              "and VictoriaMetrics within 1e-9; kernel view %s; in %.1f s"
              % (len(by_value), single.query(queries["kernel view"]), time.monotonic() - began))
        return 0
    except BaseException:
        for name in sorted(os.listdir(root)):
            if name.endswith(".out"):
                with open(os.path.join(root, name), errors="replace") as out:
                    print("--- %s\n%s" % (name, "".join(out.readlines()[-10:])))
        raise
    finally:
        for process in reversed(processes):
            process.terminate()
            try:
                process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait(timeout=10)
        if fleet:
            fleet.close()
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
