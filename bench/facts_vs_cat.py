"""The boot-facts reader against cat of the same sidecar, from the page
cache, at 5,000 and 100,000 boots with two sleeps each: the best of several
runs of each, timed with a blocking wait, in MB/s.

  facts_vs_cat.py FACTS_READ [RUNS]

FACTS_READ is bench/facts_read from the build. For the hostile sidecars'
peak RSS and time through each program:
tests/common/hostile_sidecars.py --bench FAKETIME REPORT METRICS VIEWER.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

T = 946684800


def write_sidecar(path, boots):
    with open(path, "w") as out:
        for i in range(boots):
            boot = T + i * 9000
            out.write('{"boot":%d,"boot_id":"%08x-1c2d-4e5f-8a9b-%012x","kernel":"6.1.0-%d-amd64"}\n'
                      % (boot, i, i * 7919, 10 + i % 20))
            out.write('{"boot":%d,"asleep":%d,"awake":%d}\n' % (boot, boot + 600, boot + 1200))
            out.write('{"boot":%d,"asleep":%d,"awake":%d}\n' % (boot, boot + 2000, boot + 3000))


def best_time(command, runs):
    best = None
    for _ in range(runs):
        begin = time.monotonic()
        child = subprocess.Popen(command, stdout=subprocess.DEVNULL)
        os.wait4(child.pid, 0)
        took = time.monotonic() - begin
        best = took if best is None else min(best, took)
    return best


def main():
    reader = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    directory = tempfile.mkdtemp(prefix="uptraq-facts-bench-")
    try:
        print("%-8s %9s %18s %18s %7s" % ("boots", "size", "reader", "cat", "ratio"))
        for boots in (5000, 100000):
            path = os.path.join(directory, "Uptraq.facts")
            write_sidecar(path, boots)
            megabytes = os.path.getsize(path) / 1e6
            best_time(["cat", path], 1)  # into the page cache
            facts = best_time([reader, path], runs)
            cat = best_time(["cat", path], runs)
            print("%-8d %6.1f MB %7.1f ms %5.0f MB/s %7.1f ms %5.0f MB/s %6.1fx"
                  % (boots, megabytes, facts * 1e3, megabytes / facts, cat * 1e3, megabytes / cat,
                     facts / cat))
    finally:
        shutil.rmtree(directory)


if __name__ == "__main__":
    main()
