"""uptraq-metrics and uptraq-import ended by a signal at a random moment of
their run: after each, no temporary is left, the file they replace is the
old one or the new one whole, and an import that got through keeps the old
log under its undo name and the imported boots' facts.

  signal_soak.py UPTRAQ_METRICS UPTRAQ_IMPORT [--runs N] [--seed S]

The moments are drawn from a seeded generator over the length of an
undisturbed run, so a failure names the run that shows it; every moment
must give a whole result.
"""
import argparse
import os
import random
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

T = 1672531200  # 2023-01-01 00:00:00 UTC
SIGNALS = [signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGPIPE]


def write_log(path, records):
    with open(path, "wb") as out:
        for when, kind in records:
            out.write(struct.pack("<IbBBB", when, kind, 0, 0, 0))


def write_wtmp(path, boots):
    rows = []
    for day in range(boots):
        for kind, user, hour in ((2, "reboot", 0), (1, "shutdown", 1)):
            stamp = time.strftime("%Y-%m-%dT%H:%M:%S", time.gmtime(T + day * 86400 + hour * 3600))
            rows.append("[%d] [00000] [~~  ] [%-8s] [~~          ] [6.1.0-%-14d] "
                        "[0.0.0.0        ] [%s,000000+00:00]" % (kind, user, day, stamp))
    with open(path, "wb") as out:
        subprocess.run(["utmpdump", "--reverse"], input="\n".join(rows) + "\n", text=True,
                       stdout=out, stderr=subprocess.DEVNULL, check=True)


def read(path):
    try:
        with open(path, "rb") as source:
            return source.read()
    except FileNotFoundError:
        return None


def temporaries(directory, known):
    return sorted(name for name in os.listdir(directory)
                  if name not in known and not os.path.isdir(os.path.join(directory, name)))


def run(command, env, delay, signum):
    child = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # The moment to interrupt at, drawn by the caller: not a wait for
    # anything.
    time.sleep(delay)
    # Not yet waited for, so the pid is still the child's, if only a zombie.
    os.kill(child.pid, signum)
    _, status, _ = os.wait4(child.pid, 0)
    return os.waitstatus_to_exitcode(status)


def timed(command, env):
    begin = time.monotonic()
    child = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.wait4(child.pid, 0)
    return time.monotonic() - begin


def soak_metrics(program, runs, generator, home):
    failures = []
    textfiles = os.path.join(home, "textfiles")
    os.mkdir(textfiles)
    log = os.path.join(home, "Uptraq.log")
    env = dict(os.environ, UPTRAQ_LOG_DIR=home, TZ="UTC")
    command = [program, "--textfile-dir", textfiles]
    prom = os.path.join(textfiles, "uptraq.prom")
    span = timed(command, env)
    for n in range(runs):
        # Each run has a new figure to publish: one more boot.
        write_log(log, [(T + 86400 * i + s * 3600, s) for i in range(n % 7 + 1) for s in (0, 1)])
        # What an undisturbed run publishes, then the file as it was.
        before = read(prom)
        subprocess.run(command, env=env, check=False, stdout=subprocess.DEVNULL)
        after = read(prom)
        if before is not None:
            with open(prom, "wb") as out:
                out.write(before)
        signum = generator.choice(SIGNALS)
        status = run(command, env, generator.uniform(0, span * 1.5), signum)
        left = read(prom)
        name = "metrics run %d (%s, exit %d)" % (n, signal.Signals(signum).name, status)
        if left not in (before, after):
            failures.append(name + ": uptraq.prom is neither old nor new")
        extra = temporaries(textfiles, {"uptraq.prom"})
        if extra:
            failures.append(name + ": left " + ", ".join(extra))
    return failures


def soak_import(program, runs, generator, home):
    failures = []
    wtmp = os.path.join(home, "wtmp")
    write_wtmp(wtmp, 200)
    log = os.path.join(home, "Uptraq.log")
    kept = log + ".before-import"
    facts = os.path.join(home, "Uptraq.facts")
    env = dict(os.environ, UPTRAQ_LOG_DIR=home, TZ="UTC")
    command = [program, "--no-journal", "--wtmp=" + wtmp]
    recorded = struct.pack("<IbBBB", T + 400 * 86400, 0, 0, 0, 0)

    def reset():
        for path in (kept, facts):
            if os.path.exists(path):
                os.unlink(path)
        with open(log, "wb") as out:
            out.write(recorded)

    reset()
    span = timed(command, env)
    imported = read(log)
    for n in range(runs):
        reset()
        signum = generator.choice(SIGNALS)
        status = run(command, env, generator.uniform(0, span * 1.5), signum)
        left = read(log)
        name = "import run %d (%s, exit %d)" % (n, signal.Signals(signum).name, status)
        if left not in (recorded, imported):
            failures.append(name + ": the log is neither old nor new")
        if left == imported:
            if read(kept) != recorded:
                failures.append(name + ": the old log is not kept as Uptraq.log.before-import")
            if b'"kernel":"6.1.0-0' not in (read(facts) or b""):
                failures.append(name + ": the imported boots' facts are lost")
        extra = temporaries(home, {"Uptraq.log", "Uptraq.log.before-import", "Uptraq.facts",
                                   "wtmp"})
        if extra:
            failures.append(name + ": left " + ", ".join(extra))
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("metrics")
    parser.add_argument("importer")
    parser.add_argument("--runs", type=int, default=40)
    parser.add_argument("--seed", type=int, default=1)
    options = parser.parse_args()
    generator = random.Random(options.seed)
    failures = []
    for soak, program in ((soak_metrics, options.metrics), (soak_import, options.importer)):
        home = tempfile.mkdtemp(prefix="uptraq-signal-soak-")
        try:
            failures += soak(program, options.runs, generator, home)
        finally:
            shutil.rmtree(home)
    for failure in failures:
        print(failure)
    print("%d runs each, seed %d: %d failures" % (options.runs, options.seed, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
