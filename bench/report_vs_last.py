#!/usr/bin/env python3
"""Pairs uptraq-report with last -x on the same boot histories, in one run.

Usage: bench/report_vs_last.py BUILD_DIR [BOOTS...]

For each size (1,000, 10,000, 100,000 and 1,000,000 boots by default) it
writes the history of bench/peers/make_history.py as an Uptraq log and as a
wtmp file, then runs, in turn and several times each, `last -x -f wtmp`,
`uptraq-report --list --log LOG` and `uptraq-report --log LOG` (the default
text) with their output thrown away. It prints the median wall time and the
largest peak RSS of each, and the target for --list's peak RSS: twice
last -x's plus the log's size.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "peers"))
import make_history  # noqa: E402

SIZES = [1000, 10000, 100000, 1000000]


def measure(command, runs, directory):
    """Median seconds and largest peak RSS in KiB of command, run runs times.

    The peak is GNU time's: the kernel counts a process's largest RSS from
    before its exec too, which for a child of this script would be the
    script's."""
    times = []
    peak = 0
    rss = Path(directory) / "rss"
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", str(rss)] + command, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       stdin=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
        peak = max(peak, int(rss.read_text().split()[-1]))
    return statistics.median(times), peak


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    report = str(Path(sys.argv[1]) / "report" / "uptraq-report")
    sizes = [int(arg) for arg in sys.argv[2:]] or SIZES
    env = dict(os.environ, TZ="UTC")
    os.environ.update(env)
    print("| boots | log | last -x | --list | default text | --list RSS target |")
    print("|---:|---:|---|---|---|---:|")
    for boots in sizes:
        with tempfile.TemporaryDirectory(prefix="uptraq-bench-") as directory:
            out = Path(directory)
            history = list(make_history.runs(boots, int(time.time())))
            make_history.write_uptraq(history, out / "Uptraq.log")
            make_history.write_wtmp(history, out / "wtmp")
            del history
            log = str(out / "Uptraq.log")
            runs = 3 if boots >= 1000000 else 7
            last = measure(["last", "-x", "-f", str(out / "wtmp")], runs, directory)
            listed = measure([report, "--list", "--log", log], runs, directory)
            text = measure([report, "--log", log], runs, directory)
            log_kib = os.path.getsize(log) // 1024
            target = 2 * last[1] + log_kib

            def cell(result):
                return f"{result[0] * 1000:.1f} ms, {result[1] / 1024:.1f} MB"

            print(f"| {boots:,} | {log_kib / 1024:.1f} MB | {cell(last)} | {cell(listed)} | "
                  f"{cell(text)} | {target / 1024:.1f} MB |", flush=True)


if __name__ == "__main__":
    main()
