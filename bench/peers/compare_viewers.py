#!/usr/bin/env python3
"""Times Uptraq's viewer against the peers' reports on the same history.

Usage: compare_viewers.py BUILD_DIR [BOOTS ...]   (default 10000 100000)

For each history size: the Uptraq viewer from start to all its windows
painted (offscreen) and quit, `tuptime`, `tuptime -l`, `uprecords -a` and
`last -x reboot shutdown`, 5 runs each (one for a run over 10 s), each waited
for with a blocking wait (bench/waits.py); prints the medians and each peer's
time over Uptraq's as a Markdown table. uprecords's records file has a fixed
place: bubblewrap binds the history over /var/spool/uptimed in a mount
namespace of its own, so the machine's own records stay untouched.
Where tuptime or uptimed is not installed, its Debian package is downloaded
and unpacked into the work directory, not installed.
"""
import os
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

RUNS = 5
# A command slower than this is timed once.
SLOW = 10.0
HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent))
import waits  # noqa: E402


def median_seconds(build, command, env=None):
    """The median of RUNS runs, each waited for with a blocking wait."""
    times = []
    for _ in range(RUNS):
        times.append(waits.run(build, command, env).ms / 1000)
        if times[-1] > SLOW:
            break
    return statistics.median(times)


def peer_commands(work):
    """tuptime and uprecords as commands, with the environment they need."""
    tuptime, uprecords, env = ["tuptime"], "uprecords", None
    missing = [p for p, tool in (("tuptime", "tuptime"), ("uptimed", "uprecords"))
               if subprocess.run(["which", tool], capture_output=True).returncode != 0]
    if missing:
        unpacked = work / "peers"
        unpacked.mkdir(exist_ok=True)
        subprocess.run(["apt-get", "download", *missing], cwd=unpacked, check=True,
                       stdout=subprocess.DEVNULL)
        for deb in unpacked.glob("*.deb"):
            subprocess.run(["dpkg-deb", "-x", deb, unpacked / "root"], check=True)
        root = unpacked / "root"
        if "tuptime" in missing:
            tuptime = [sys.executable, str(root / "usr/bin/tuptime")]
        if "uptimed" in missing:
            uprecords = str(root / "usr/bin/uprecords")
            env = dict(os.environ, LD_LIBRARY_PATH=str(root / "usr/lib/x86_64-linux-gnu"))
    return tuptime, uprecords, env


def measure(build, boots, work, peers):
    history = work / f"history-{boots}"
    subprocess.run([sys.executable, HERE / "make_history.py", str(boots), history], check=True)
    home = work / f"home-{boots}"
    (home / "run").mkdir(parents=True)
    (home / "run").chmod(0o700)
    viewer_env = dict(os.environ, UPTRAQ_LOG_DIR=str(history), HOME=str(home),
                      XDG_CONFIG_HOME=str(home / "config"), XDG_RUNTIME_DIR=str(home / "run"),
                      QT_QPA_PLATFORM="offscreen")
    viewer_env.pop("TZ", None)
    tuptime, uprecords_path, peer_env = peers
    uprecords = ["bwrap", "--dev-bind", "/", "/", "--tmpfs", "/var/spool", "--bind",
                 str(history), "/var/spool/uptimed", uprecords_path, "-a"]
    rows = [
        ("Uptraq viewer, start to all its windows painted and quit",
         "viewer_start_bench", [str(build / "bench" / "viewer_start_bench")], viewer_env),
        ("tuptime", "tuptime -n -f DB", tuptime + ["-n", "-f", str(history / "tuptime.db")], None),
        ("tuptime -l", "tuptime -n -l -f DB",
         tuptime + ["-n", "-l", "-f", str(history / "tuptime.db")], None),
        ("uprecords -a", "uprecords -a", uprecords, peer_env),
        ("last -x reboot shutdown", "last -x reboot shutdown -f WTMP",
         ["last", "-x", "reboot", "shutdown", "-f", str(history / "wtmp")], None),
    ]
    results = [(name, shown, median_seconds(build, command, env))
               for name, shown, command, env in rows]
    base = results[0][2]
    print(f"\n{boots:,} boots\n")
    print("| program | command | median | × Uptraq |")
    print("|---|---|---:|---:|")
    for name, shown, seconds in results:
        print(f"| {name} | `{shown}` | {seconds * 1000:.1f} ms | {seconds / base:.2f} |")
    sys.stdout.flush()


def main():
    build = Path(sys.argv[1]).resolve()
    sizes = [int(n) for n in sys.argv[2:]] or [10000, 100000]
    with tempfile.TemporaryDirectory(prefix="uptraq-peers-") as work:
        peers = peer_commands(Path(work))
        for boots in sizes:
            measure(build, boots, Path(work), peers)


if __name__ == "__main__":
    main()
