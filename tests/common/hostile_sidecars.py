"""Sidecars made to cost their readers memory and time, through every
program that reads them: each must take no more than a bounded amount of
memory above its run on the same log without a sidecar, and finish soon.

  hostile_sidecars.py [--bench] [--viewer-rss-unbounded] FAKETIME UPTRAQ_REPORT
                     UPTRAQ_METRICS [UPTRAQ]

With --bench it prints each run's peak RSS and time; without, it checks the
bounds. --viewer-rss-unbounded leaves the viewer's memory unchecked (its time
and exit still are), for builds with AddressSanitizer: a viewer ended early
has drawn more or fewer windows as the machine's load has it, and there each
window costs several MiB of shadow memory, so two runs differ by more than
any sidecar could add. The viewer is started offscreen and sent SIGTERM once it has blocked
the signal to receive it through its loop, so its row also shows that it
answers SIGTERM while it loads.
"""
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

T = 946684800  # 2000-01-01 00:00:00 UTC
MIB = 1 << 20
RSS_BOUND = 64 * MIB
# Generous against a loaded machine and sanitizer builds; the bench prints
# the real figures.
TIME_BOUND = 20.0


def write_repeated(out, line, total):
    block = line * max(1, MIB // len(line))
    for _ in range(total // len(block)):
        out.write(block)


def write_unknown_boots(out, total):
    written = 0
    boot = 10**9
    while written < total:
        block = b"".join(b'{"boot":%d}\n' % (boot + i) for i in range(50000))
        boot += 50000
        out.write(block)
        written += len(block)


# Each case writes its sidecar to an open file, a piece at a time: this
# script stays small, as the peak RSS of a child counts what it was forked
# from.
CASES = [
    ("a 63 MiB line of [", lambda out: (write_repeated(out, b"[", 63 * MIB), out.write(b"\n"))),
    ("64 MiB of newlines", lambda out: write_repeated(out, b"\n", 64 * MIB - MIB)),
    ("10 MB lines", lambda out: write_repeated(
        out, b'{"boot":946684800,"kernel":"' + b"k" * 10**7 + b'"}\n', 63 * MIB)),
    ("nesting", lambda out: write_repeated(
        out, b'{"boot":%d,"x":' % T + b"[" * 1900 + b"]" * 1900 + b"}\n", 63 * MIB)),
    ("NULs", lambda out: out.truncate(63 * MIB)),
    ("huge numbers", lambda out: write_repeated(out, b'{"boot":' + b"9" * 3000 + b"}\n", 63 * MIB)),
    ("5 million boots the log lacks", lambda out: write_unknown_boots(out, 63 * MIB)),
]


def write_log(directory):
    records = [(T + 86400 * i, 0) for i in range(0, 40, 2)]
    with open(os.path.join(directory, "Uptraq.log"), "wb") as out:
        for start, _ in records:
            out.write(struct.pack("<ibxxx", start, 0))
            out.write(struct.pack("<ibxxx", start + 3600, 1))


def environment(home, faketime):
    return dict(os.environ, LD_PRELOAD=faketime, FAKETIME="2000-02-10 12:00:00",
                FAKETIME_DONT_FAKE_MONOTONIC="1", TZ="UTC", UPTRAQ_LOG_DIR=home,
                HOME=home, XDG_CONFIG_HOME=home, XDG_RUNTIME_DIR=os.path.join(home, "run"),
                QT_QPA_PLATFORM="offscreen", TMPDIR=home)


def blocks(pid, signum):
    try:
        with open("/proc/%d/status" % pid) as status:
            for line in status:
                if line.startswith("SigBlk:"):
                    return int(line.split()[1], 16) & (1 << (signum - 1)) != 0
    except OSError:
        pass
    return False


def grandchild(pid):
    try:
        with open("/proc/%d/task/%d/children" % (pid, pid)) as children:
            found = children.read().split()
        return int(found[0]) if found else None
    except OSError:
        return None


def bytes_read(pid):
    try:
        with open("/proc/%d/io" % pid) as io:
            for line in io:
                if line.startswith("rchar:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def run(command, env, viewer, home):
    """Peak RSS in bytes, seconds, exit status. The program runs under
    /usr/bin/time: a child's peak RSS counts the process it was started
    from, and time, not this script, is that process."""
    figures = os.path.join(home, "time.out")
    begin = time.monotonic()
    child = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", figures] + command, env=env,
                             stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    if viewer:
        # Waits for the condition the signal needs (the viewer receives it
        # through its loop) and, for "loaded", until the viewer has read as
        # many bytes as the sidecar holds; then asks it to quit. At once, it
        # must quit even while it is still loading.
        facts = os.path.join(home, "Uptraq.facts")
        wanted = os.path.getsize(facts) if viewer == "loaded" and os.path.exists(facts) else 0
        program = None
        # Looked at without reaping it, so that wait4 below gets its figures.
        while os.waitid(os.P_PID, child.pid, os.WEXITED | os.WNOHANG | os.WNOWAIT) is None:
            program = program or grandchild(child.pid)
            if (program is not None and blocks(program, signal.SIGTERM)
                    and bytes_read(program) >= wanted):
                os.kill(program, signal.SIGTERM)
                break
            time.sleep(0.001)
    _, status, _ = os.wait4(child.pid, 0)
    seconds = time.monotonic() - begin
    with open(figures) as out:
        lines = out.read().split("\n")
    rss = int([line for line in lines if line.strip().isdigit()][-1]) * 1024
    return rss, seconds, os.waitstatus_to_exitcode(status)


def main():
    arguments = sys.argv[1:]
    bench = "--bench" in arguments
    viewer_rss = "--viewer-rss-unbounded" not in arguments
    arguments = [a for a in arguments if a not in ("--bench", "--viewer-rss-unbounded")]
    faketime, report, metrics = arguments[:3]
    programs = [("uptraq-report", [report], False), ("uptraq-metrics", [metrics], False)]
    if len(arguments) > 3:
        programs.append(("uptraq", [arguments[3]], "loaded"))
        programs.append(("uptraq, TERM at once", [arguments[3]], "at once"))
    home = tempfile.mkdtemp(prefix="uptraq-hostile-")
    failures = []
    try:
        os.mkdir(os.path.join(home, "run"), 0o700)
        write_log(home)
        env = environment(home, faketime)
        facts = os.path.join(home, "Uptraq.facts")
        baselines = {name: run(command, env, viewer, home)[0] for name, command, viewer in programs}
        if bench:
            print("%-32s %-22s %12s %10s" % ("sidecar", "program", "RSS over log", "time"))
        for case, write in CASES:
            with open(facts, "wb") as out:
                write(out)
            for name, command, viewer in programs:
                rss, seconds, status = run(command, env, viewer, home)
                extra = rss - baselines[name]
                if bench:
                    print("%-32s %-22s %9.1f MiB %8.0f ms" % (case, name, extra / MIB, seconds * 1000))
                if status != 0:
                    failures.append("%s, %s: exit %d" % (case, name, status))
                if extra > RSS_BOUND and (viewer_rss or not viewer):
                    failures.append("%s, %s: %d MiB over the log alone" % (case, name, extra // MIB))
                if seconds > TIME_BOUND:
                    failures.append("%s, %s: %.1f s" % (case, name, seconds))
            os.unlink(facts)
    finally:
        shutil.rmtree(home)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
