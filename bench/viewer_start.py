#!/usr/bin/env python3
"""The viewer's start side by side with its floor and with `last -x`.

Usage: viewer_start.py BUILD_DIR [BOOTS ...]   (default 1000 10000 100000 1000000)

For each history size (bench/peers/make_history.py, 30 years of boots), once
without boot facts and once with the sidecar the daemon writes (FACTS=0 or
FACTS=1 for only one of them), in one X server (Xvfb, -noreset) after
fontconfig's cache is made afresh (fc-cache -f), in turns, RUNS times each:
- floor: bench/floor_windows, a Qt program that opens ten empty windows
  at the viewer's default frames;
- widgets floor: the same with a menu bar, a scroll bar and a line of text
  in each window (floor_windows --widgets), Qt's own share of the viewer's
  windows;
- viewer: the real uptraq on the history's log, in a fresh home;
both with bench/libdrawn_watch.so preloaded, which notes when the first and
when the last of the ten windows is drawn and the peak RSS at that moment,
and then ends the program;
- `last -x reboot shutdown -f WTMP` on the same history in wtmp;
- uptraq-report --list, --csv and --metrics on the same log.
Prints the medians and the ratios as a Markdown table, and the load
average at the start and at the end. Every command is waited for with a
blocking wait (bench/waits.py), never a polling timeout.

Needs a build with the benchmarks (-DCMAKE_BUILD_TYPE=Release).
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import waits

RUNS = int(os.environ.get("RUNS", "5"))
HERE = Path(__file__).resolve().parent
WINDOWS = 10


def start_x_server():
    """An Xvfb of its own: the display it chose, and the process."""
    read, write = os.pipe()
    # -noreset: a server that resets between clients skews the ratios.
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-noreset", "-screen", "0",
                               "1280x1024x24", "-nolisten", "tcp"], pass_fds=(write,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as pipe:
        display = pipe.readline().strip()
    return ":" + display, server


def watched(command, env, work):
    """(first drawn, all drawn, peak RSS kB) of one start under the watch."""
    report = work / "drawn"
    report.unlink(missing_ok=True)
    env = dict(env, DRAWN_WATCH_WINDOWS=str(WINDOWS), DRAWN_WATCH_REPORT=str(report),
               LD_PRELOAD=str(BUILD / "bench" / "libdrawn_watch.so"))
    env["DRAWN_WATCH_START_NS"] = str(time.monotonic_ns())
    waits.run(BUILD, command, env)
    first, last, _, rss = report.read_text().split()
    return float(first), float(last), int(rss)


def timed(command, env=None):
    return waits.run(BUILD, command, env).ms


def measure(boots, facts, work, display):
    history = work / f"history-{boots}{'-facts' if facts else ''}"
    subprocess.run([sys.executable, HERE / "peers" / "make_history.py", str(boots), history]
                   + (["--facts"] if facts else []), check=True)
    log = history / "Uptraq.log"
    home = work / f"home-{history.name}"
    (home / "run").mkdir(parents=True)
    (home / "run").chmod(0o700)
    env = dict(os.environ, DISPLAY=display, UPTRAQ_LOG_DIR=str(history), HOME=str(home),
               XDG_CONFIG_HOME=str(home / "config"), XDG_RUNTIME_DIR=str(home / "run"))
    for name in ("TZ", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY"):
        env.pop(name, None)
    report = str(BUILD / "report" / "uptraq-report")
    samples = {key: [] for key in ("floor", "widgets", "viewer", "last", "list", "csv", "metrics")}
    for _ in range(RUNS):
        samples["floor"].append(watched([str(BUILD / "bench" / "floor_windows")], env, work))
        samples["widgets"].append(watched([str(BUILD / "bench" / "floor_windows"), "--widgets"],
                                          env, work))
        samples["viewer"].append(watched([str(BUILD / "viewer" / "uptraq")], env, work))
        samples["last"].append(timed(["last", "-x", "reboot", "shutdown", "-f",
                                      str(history / "wtmp")]))
        samples["list"].append(timed([report, "--list", "--log", str(log)], env))
        samples["csv"].append(timed([report, "--csv", "--log", str(log)], env))
        samples["metrics"].append(timed([report, "--metrics", "--log", str(log)], env))

    def median(key, index=None):
        values = samples[key] if index is None else [s[index] for s in samples[key]]
        return statistics.median(values)

    def value(key, run, index):
        sample = samples[key][run]
        return sample if index is None else sample[index]

    def ratio(top, top_index, bottom, bottom_index):
        """The median of the runs' own ratios: each run's pair was measured
        side by side, so the machine's swings cancel out."""
        return statistics.median(value(top, run, top_index) / value(bottom, run, bottom_index)
                                 for run in range(RUNS))

    floor_first, floor_all, floor_rss = (median("floor", i) for i in range(3))
    first, last, rss = (median("viewer", i) for i in range(3))
    widgets_all = median("widgets", 1)
    last_x, listing, csv, metrics = (median(k) for k in ("last", "list", "csv", "metrics"))
    sidecar = history / "Uptraq.facts"
    kind = (f"with boot facts ({sidecar.stat().st_size / 2**20:.1f} MB)" if facts
            else "without boot facts")
    print(f"\n{boots:,} boots {kind}, medians of {RUNS} (ratios: medians of each run's own), "
          f"load average {os.getloadavg()[0]:.1f}\n")
    print("| measure | Uptraq | floor or peer | ratio |")
    print("|---|---:|---:|---:|")
    print(f"| all ten windows drawn | {last:.0f} ms | {floor_all:.0f} ms | "
          f"{ratio('viewer', 1, 'floor', 1):.2f} × floor |")
    print(f"| all ten drawn against the widgets floor | {last:.0f} ms | {widgets_all:.0f} ms | "
          f"{ratio('viewer', 1, 'widgets', 1):.2f} × widgets floor |")
    print(f"| first window drawn | {first:.0f} ms | {floor_first:.0f} ms | "
          f"{ratio('viewer', 0, 'floor', 0):.2f} × floor |")
    print(f"| peak RSS, all drawn | {rss / 1024:.1f} MB | {floor_rss / 1024:.1f} MB | "
          f"{ratio('viewer', 2, 'floor', 2):.2f} × floor |")
    print(f"| viewer against `last -x reboot shutdown` | {last:.0f} ms | {last_x:.0f} ms | "
          f"{ratio('last', None, 'viewer', 1):.2f} × faster |")
    print(f"| `uptraq-report --list` against `last -x` | {listing:.0f} ms | {last_x:.0f} ms | "
          f"{ratio('last', None, 'list', None):.2f} × faster |")
    print(f"| `uptraq-report --csv` against `--metrics` | {csv:.0f} ms | {metrics:.0f} ms | "
          f"{ratio('csv', None, 'metrics', None):.2f} × |")
    sys.stdout.flush()


def main():
    global BUILD
    BUILD = Path(sys.argv[1]).resolve()
    sizes = [int(n) for n in sys.argv[2:]] or [1000, 10000, 100000, 1000000]
    kinds = {"0": [False], "1": [True]}.get(os.environ.get("FACTS", ""), [False, True])
    subprocess.run(["fc-cache", "-f"], check=True)
    print("load average at the start: %.2f %.2f %.2f" % os.getloadavg())
    display, server = start_x_server()
    try:
        with tempfile.TemporaryDirectory(prefix="uptraq-start-") as work:
            for boots in sizes:
                for facts in kinds:
                    measure(boots, facts, Path(work), display)
        print("\nload average at the end: %.2f %.2f %.2f" % os.getloadavg())
    finally:
        server.terminate()
        server.wait()


if __name__ == "__main__":
    main()
