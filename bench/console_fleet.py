"""The console page's load time against the size of the fleet.

  console_fleet.py UPTRAQ_METRICS CONSOLES RULES RECORDING [MACHINES...] [--screenshot PNG]

For each size (default 1000 and 10000), one Prometheus on loopback scrapes
one loopback server that serves every simulated machine's figures: the real
text of uptraq-metrics over 60 logs of their own (crashes, outages, loops,
a stopped recorder, figures missing), each machine's copy labelled with
its instance, job and team as honor_labels keeps them, and its clock
(node_time_seconds). Once the rules have evaluated the whole fleet, the
page is fetched 5 times; the median is printed. With --screenshot, the
page of the first size is drawn by headless Chromium into PNG.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "metrics"))
from fleet_support import TextServer, free_port, labelled, record_bytes  # noqa: E402

DAY, HOUR = 86400, 3600
KINDS = 60


def history(n, now):
    """The records of log n: a mix of quiet machines and troubled ones."""
    records = [(now - 40 * DAY, 0), (now - 12 * DAY, 1)]
    loop = n % 7 == 0
    for c in range(n % 5):
        if loop:
            end = now - 300 - c * 600
            records += [(end - 300, 0), (end, 2)]
        else:
            end = now - (c + 1) * DAY - HOUR
            records += [(end - 3 * HOUR, 0), (end, 2)]
    records.sort()
    records.append((now - 240 if loop else now - (n % 9 + 1) * 300, 0))
    return records


def machine_texts(metrics, root, now):
    texts = []
    for n in range(KINDS):
        logs = os.path.join(root, "log%d" % n)
        os.makedirs(logs)
        path = os.path.join(logs, "Uptraq.log")
        with open(path, "wb") as out:
            out.write(record_bytes(history(n, now)))
        # Every tenth recorder stopped two hours ago.
        modified = now - 7200 if n % 10 == 3 else now - 30
        os.utime(path, (modified, modified))
        if n % 17 == 5:
            os.remove(path)
        done = subprocess.run([metrics], env=dict(os.environ, UPTRAQ_LOG_DIR=logs),
                              capture_output=True, text=True, timeout=60, check=True)
        texts.append(done.stdout)
    return texts


class FleetServer(TextServer):
    def __init__(self, texts, machines):
        body = []
        for m in range(machines):
            labels = 'instance="m%05d:9100",job="node",team="%s"' % (m, ("web", "db", "ops")[m % 3])
            if m % 41 != 7:  # some node exporters answer without the figures
                body.append(labelled(texts[m % len(texts)], labels, keep_comments=False))
            body.append("node_time_seconds{%s} @NOW@\n" % labels)
        body = "".join(body)
        super().__init__(lambda path: body.replace("@NOW@", "%.3f" % time.time()))


def get(url, timeout=120):
    with urllib.request.urlopen(url, timeout=timeout) as answer:
        return answer.read()


def measure(metrics, consoles, rules, recording, machines, texts, root, screenshot):
    fleet = FleetServer(texts, machines)
    port = free_port()
    work = tempfile.mkdtemp(dir=root)
    config = os.path.join(work, "prometheus.yml")
    with open(config, "w") as out:
        out.write("global:\n  scrape_interval: 5s\n  evaluation_interval: 5s\n"
                  "rule_files: [%s, %s]\n"
                  "scrape_configs:\n  - job_name: fleet\n    honor_labels: true\n"
                  "    scrape_timeout: 5s\n    static_configs:\n"
                  "      - targets: [\"127.0.0.1:%d\"]\n" % (rules, recording, fleet.port))
    libraries = os.path.join(work, "libraries")
    os.mkdir(libraries)
    log = open(os.path.join(work, "prometheus.out"), "wb")
    prometheus = subprocess.Popen(
        ["prometheus", "--config.file=" + config, "--storage.tsdb.path=" + os.path.join(work, "db"),
         "--web.console.templates=" + consoles, "--web.console.libraries=" + libraries,
         "--web.listen-address=127.0.0.1:%d" % port], stdout=log, stderr=subprocess.STDOUT)
    base = "http://127.0.0.1:%d" % port
    try:
        deadline = time.monotonic() + 300
        query = base + "/api/v1/query?query=count(fleet%3Auptraq_crashes%3Asum)%20and%20" \
                       "count(ALERTS)%20and%20count(node_time_seconds)%20%3D%3D%20" + str(machines)
        while time.monotonic() < deadline:
            try:
                if b'"result":[{' in get(base + "/api/v1/query?query=count(node_time_seconds)%3D%3D"
                                         + str(machines)) and b'"result":[{' in get(query):
                    break
            except OSError:
                pass
            time.sleep(1)
        else:
            raise AssertionError("the fleet of %d was not scraped in time" % machines)
        time.sleep(6)  # one more evaluation over the whole fleet
        url = base + "/consoles/uptraq-fleet.html"
        times = []
        for _ in range(5):
            began = time.perf_counter()
            page = get(url)
            times.append(time.perf_counter() - began)
        # At most 100 rows; a page of every machine is an older page's.
        assert page.count(b"data-instance=") in (100, machines), page[:2000]
        print("%6d machines: console page %.3f s (median of 5, %s)"
              % (machines, statistics.median(times), ", ".join("%.3f" % t for t in times)))
        if screenshot:
            profile = os.path.join(work, "chromium")
            command = ["chromium", "--headless", "--disable-gpu", "--no-first-run",
                       "--disable-background-networking", "--disable-component-update",
                       "--user-data-dir=" + profile, "--window-size=1200,1400",
                       "--screenshot=" + screenshot, url]
            if os.geteuid() == 0:
                command.insert(1, "--no-sandbox")
            subprocess.run(command, capture_output=True, timeout=120, check=True)
            print("screenshot: %s" % screenshot)
    finally:
        prometheus.terminate()
        prometheus.wait(timeout=60)
        log.close()
        fleet.close()


def main(metrics, consoles, rules, recording, *rest):
    rest = list(rest)
    screenshot = None
    if "--screenshot" in rest:
        at = rest.index("--screenshot")
        screenshot = os.path.abspath(rest[at + 1])
        del rest[at:at + 2]
    sizes = [int(n) for n in rest] or [1000, 10000]
    root = tempfile.mkdtemp(prefix="uptraq-console-")
    try:
        texts = machine_texts(metrics, root, int(time.time()))
        for n, machines in enumerate(sizes):
            measure(metrics, os.path.abspath(consoles), os.path.abspath(rules),
                    os.path.abspath(recording), machines, texts, root,
                    screenshot if n == 0 else None)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
