#!/usr/bin/env python3
"""Pairs uptraq-report in every format, and uptraq-metrics, with last -x on
the same boot histories, in one run.

Usage: bench/report_vs_last.py BUILD_DIR [BOOTS...]

For each size (1,000, 10,000, 100,000 and 1,000,000 boots by default) it
writes the history of bench/peers/make_history.py as an Uptraq log, with and
without the boot facts' sidecar beside it (FACTS=0 or FACTS=1 for one of
them), and as a wtmp file; then, round by round, runs `last -x -f wtmp` and
each of the report's formats on the log with its output thrown away, and
uptraq-metrics. Every command is waited for with a blocking wait4
(bench/waits.py, through bench/waited, so that the peak RSS is the
command's own). Prints per size the median wall time and the largest peak
RSS of each, each time against last -x's of the same round, the target for
--list's peak RSS (twice last -x's plus the log's size), the metrics' CPU
time per run and per day at a heartbeat a minute, and the load average.
"""
import os
import statistics
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "peers"))
import make_history  # noqa: E402
import waits  # noqa: E402

SIZES = [1000, 10000, 100000, 1000000]
FORMATS = [
    ("text", []),
    ("--list", ["--list"]),
    ("--summary", ["--summary"]),
    ("--csv", ["--csv"]),
    ("--csv --list", ["--csv", "--list"]),
    ("--json", ["--json"]),
    ("--json --list", ["--json", "--list"]),
    ("--html", ["--html", "{out}/report.html"]),
    ("--kernels", ["--kernels"]),
    ("--metrics", ["--metrics"]),
]


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    build = Path(sys.argv[1]).resolve()
    report = str(build / "report" / "uptraq-report")
    metrics = str(build / "metrics" / "uptraq-metrics")
    sizes = [int(arg) for arg in sys.argv[2:]] or SIZES
    kinds = {"0": [False], "1": [True]}.get(os.environ.get("FACTS", ""), [False, True])
    os.environ["TZ"] = "UTC"
    print("load average at the start: %.2f %.2f %.2f" % os.getloadavg())
    for boots in sizes:
        for facts in kinds:
            with tempfile.TemporaryDirectory(prefix="uptraq-bench-") as directory:
                measure(build, report, metrics, boots, facts, Path(directory))
    print("\nload average at the end: %.2f %.2f %.2f" % os.getloadavg())


def measure(build, report, metrics, boots, facts, out):
    history = list(make_history.runs(boots, int(time.time())))
    make_history.write_uptraq(history, out / "Uptraq.log")
    if facts:
        make_history.write_facts(history, out / "Uptraq.facts")
    make_history.write_wtmp(history, out / "wtmp")
    del history
    log = str(out / "Uptraq.log")
    env = dict(os.environ, UPTRAQ_LOG_DIR=str(out))
    commands = [("last -x", ["last", "-x", "-f", str(out / "wtmp")])]
    commands += [(name, [report] + [a.format(out=out) for a in args] + ["--log", log])
                 for name, args in FORMATS]
    commands.append(("uptraq-metrics", [metrics]))
    rounds = 3 if boots >= 1000000 else 7
    runs = {name: [] for name, _ in commands}
    for _ in range(rounds):
        for name, command in commands:
            runs[name].append(waits.run(build, command, env))
    last = runs["last -x"]
    log_mib = os.path.getsize(log) / 2**20
    sidecar = out / "Uptraq.facts"
    kind = (f"with boot facts ({sidecar.stat().st_size / 2**20:.1f} MB)" if facts
            else "without boot facts")
    print(f"\n{boots:,} boots {kind}, log {log_mib:.1f} MB, medians of {rounds} rounds, "
          f"load average {os.getloadavg()[0]:.1f}\n")
    print("| command | time | × last -x's time | peak RSS | CPU |")
    print("|---|---:|---:|---:|---:|")
    for name, _ in commands:
        samples = runs[name]
        ms = statistics.median(s.ms for s in samples)
        ratio = statistics.median(s.ms / l.ms for s, l in zip(samples, last))
        rss = max(s.rss for s in samples) / 1024
        cpu = statistics.median(s.cpu_ms for s in samples)
        print(f"| {name} | {ms:.1f} ms | {ratio:.2f} | {rss:.1f} MB | {cpu:.1f} ms |")
    target = 2 * max(s.rss for s in last) / 1024 + log_mib
    cpu = statistics.median(s.cpu_ms for s in runs["uptraq-metrics"])
    print(f"\n`--list` peak RSS target (2 × last -x's + the log): {target:.1f} MB; "
          f"uptraq-metrics: {cpu:.1f} ms of CPU a run, {cpu * 1440 / 1000:.1f} s a day "
          "at one run a minute", flush=True)


if __name__ == "__main__":
    main()
