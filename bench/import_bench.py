#!/usr/bin/env python3
"""uptraq-import on a long history: BOOTS boots, each known to the journal
(made by systemd-journal-remote from an export file) and to wtmp (made by
utmpdump --reverse), the oldest fifth only to wtmp, every seventh a crash.
Prints the median wall time of RUNS imports into a log holding only the
running boot, and of a dry run.

    python3 bench/import_bench.py build/import/uptraq-import [BOOTS]
"""
import os
import statistics
import struct
import subprocess
import sys
import tempfile
import time

import waits

RUNS = int(os.environ.get("RUNS", "5"))
T0 = 1262304000  # 2010-01-01 00:00:00 UTC
STEP = 9 * 3600  # a boot every nine hours
STOPPED = "d93fb3c9c24d451a97cea615ce59c00b"


def history(boots):
    """(start, end, clean) of each boot."""
    return [(T0 + i * STEP, T0 + i * STEP + 3600 + (i * 37) % 20000, i % 7 != 3)
            for i in range(boots)]


def utc(seconds):
    return time.strftime("%Y-%m-%dT%H:%M:%S,000000+00:00", time.gmtime(seconds))


def make_journal(directory, boots):
    export = os.path.join(directory, "journal.export")
    with open(export, "w") as out:
        for i, (start, end, clean) in enumerate(boots):
            if i < len(boots) // 5:
                continue
            boot = "%032x" % (i + 1)
            for when, extra in ((start, ""), (end, "MESSAGE_ID=%s\n" % STOPPED if clean else "")):
                out.write("__REALTIME_TIMESTAMP=%d\n__MONOTONIC_TIMESTAMP=%d\n_BOOT_ID=%s\n"
                          "MESSAGE=entry\n%s\n" % (when * 10**6, (when - start + 1) * 10**6,
                                                   boot, extra))
    journal = os.path.join(directory, "journal")
    os.mkdir(journal)
    subprocess.run(["/lib/systemd/systemd-journal-remote", "--output=%s/remote.journal" % journal,
                    export], check=True, stderr=subprocess.DEVNULL)
    return journal


def make_wtmp(directory, boots):
    lines = []
    for start, end, clean in boots:
        lines.append("[2] [00000] [~~  ] [reboot  ] [~           ] [6.1.0               ] "
                     "[0.0.0.0        ] [%s]" % utc(start))
        kind = "[1] [00000] [~~  ] [shutdown] [~~          ]" if clean \
            else "[7] [01234] [tty1] [alice   ] [tty1        ]"
        lines.append("%s [6.1.0               ] [0.0.0.0        ] [%s]" % (kind, utc(end)))
    path = os.path.join(directory, "wtmp")
    with open(path, "wb") as out:
        subprocess.run(["utmpdump", "--reverse"], input="\n".join(lines).encode() + b"\n",
                       stdout=out, stderr=subprocess.DEVNULL, check=True)
    return path


def timed(command, env):
    """Seconds, waited for with a blocking wait (bench/waits.py); the build
    directory is the program's grandparent."""
    build = os.path.dirname(os.path.dirname(command[0]))
    return waits.run(build, command, env).ms / 1000


def main():
    program = os.path.abspath(sys.argv[1])
    boots = history(int(sys.argv[2]) if len(sys.argv) > 2 else 10000)
    with tempfile.TemporaryDirectory() as directory:
        journal = make_journal(directory, boots)
        wtmp = make_wtmp(directory, boots)
        log = os.path.join(directory, "Uptraq.log")
        env = dict(os.environ, UPTRAQ_LOG_DIR=directory, TZ="UTC")
        command = [program, "--journal-directory=" + journal, "--wtmp=" + wtmp]
        running = struct.pack("<IB3x", boots[-1][1] + 600, 0)
        imports, dry = [], []
        for _ in range(RUNS):
            with open(log, "wb") as out:
                out.write(running)
            dry.append(timed(command + ["--dry-run"], env))
            imports.append(timed(command, env))
        added = (os.path.getsize(log) - len(running)) // 16
        print("%d boots imported (%d expected): import %.0f ms, dry run %.0f ms (median of %d)"
              % (added, len(boots), statistics.median(imports) * 1000,
                 statistics.median(dry) * 1000, RUNS))


if __name__ == "__main__":
    main()
