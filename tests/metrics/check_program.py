"""The real uptraq-metrics on sample logs, its present fixed by libfaketime.

  check_program.py cli UPTRAQ_METRICS FAKETIME [UPTRAQ_REPORT]
      the command line, the published file, the failures, and the same text
      as uptraq-report --metrics;
  check_program.py promtool UPTRAQ_METRICS FAKETIME
      promtool check metrics finds nothing to say about the text (exit 77,
      skipped, where Debian's prometheus is not installed).
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

T = 946684800  # 2000-01-01 00:00:00 UTC
PRESENT = "2000-01-10 12:00:00"
# A clean run, a crashed one, then the running one.
SAMPLE = [(T, 0), (T + 3600, 1), (T + 86400, 0), (T + 86400 + 60, 2), (T + 9 * 86400, 0)]
HEARTBEAT = T + 9 * 86400 + 43170
SKIPPED = 77


def write_log(directory, records, modified=HEARTBEAT):
    path = os.path.join(directory, "Uptraq.log")
    with open(path, "wb") as out:
        for time, kind in records:
            out.write(struct.pack("<ibxxx", time, kind))
    os.utime(path, (modified, modified))
    return path


def run(program, faketime, arguments, log_dir, expect=0):
    env = dict(os.environ, LD_PRELOAD=faketime, FAKETIME=PRESENT, NO_FAKE_STAT="1",
               FAKETIME_DONT_FAKE_MONOTONIC="1", TZ="UTC", UPTRAQ_LOG_DIR=log_dir,
               QT_QPA_PLATFORM="offscreen")
    done = subprocess.run([program] + arguments, env=env, capture_output=True, text=True,
                          check=False, stdin=subprocess.DEVNULL, timeout=30)
    assert done.returncode == expect, (arguments, done.returncode, done.stderr)
    return done


def check_cli(program, faketime, report=None):
    with tempfile.TemporaryDirectory(prefix="uptraq-metrics-test-") as directory:
        write_log(directory, SAMPLE)
        printed = run(program, faketime, [], directory).stdout
        assert "\nuptraq_log_crashes 1\n" in printed, printed
        assert "\nuptraq_heartbeat_timestamp_seconds %d\n" % (HEARTBEAT - 270) in printed
        if report:
            assert run(report, faketime, ["--metrics"], directory).stdout == printed

        # Published: the same text; a second run with nothing changed leaves
        # the very file; a new record replaces it.
        textfiles = os.path.join(directory, "textfiles")
        os.mkdir(textfiles)
        published = os.path.join(textfiles, "uptraq.prom")
        done = run(program, faketime, ["--textfile-dir", textfiles], directory)
        assert done.stdout == "" and done.stderr == "", done
        with open(published) as text:
            assert text.read() == printed
        first = os.stat(published)
        assert first.st_mode & 0o777 == 0o644, oct(first.st_mode)
        run(program, faketime, ["--textfile-dir=" + textfiles], directory)
        assert os.stat(published).st_ino == first.st_ino, "rewritten though nothing changed"
        write_log(directory, SAMPLE + [(T + 9 * 86400 + 43200, 1)])
        run(program, faketime, ["--textfile-dir", textfiles], directory)
        assert os.stat(published).st_ino != first.st_ino, "not replaced after a shutdown"
        with open(published) as text:
            assert "\nuptraq_log_shutdowns 2\n" in text.read()
        assert sorted(os.listdir(textfiles)) == ["uptraq.prom"], os.listdir(textfiles)

        missing = os.path.join(directory, "missing")
        usage = "Usage: uptraq-metrics [--textfile-dir DIR]"
        failures = [
            (["--textfile-dir", missing], 1, "uptraq-metrics: cannot use the textfile directory "
             + missing + ": No such file or directory\n"),
            (["--textfile-dir"], 2, "uptraq-metrics: --textfile-dir needs a value\n" + usage),
            (["--textfile-dir="], 2, "uptraq-metrics: --textfile-dir needs a directory\n"),
            (["--bogus"], 2, "uptraq-metrics: unknown option --bogus\n" + usage),
            (["extra"], 2, "uptraq-metrics: unexpected argument extra\n" + usage),
        ]
        for arguments, status, message in failures:
            done = run(program, faketime, arguments, directory, expect=status)
            assert done.stderr.startswith(message), (arguments, done.stderr)
            assert done.stdout == "", (arguments, done.stdout)

    with tempfile.TemporaryDirectory(prefix="uptraq-metrics-test-") as directory:
        # A log that does not load (larger than the readers' cap, or
        # unreadable) fails and leaves the published file as it was: counters
        # that fell to 0 would read as a reset.
        textfiles = os.path.join(directory, "textfiles")
        os.mkdir(textfiles)
        published = os.path.join(textfiles, "uptraq.prom")
        log = write_log(directory, SAMPLE)
        run(program, faketime, ["--textfile-dir", textfiles], directory)
        before = os.stat(published)
        with open(published) as text:
            kept = text.read()
        os.truncate(log, (64 << 20) + 8)
        for arguments in ([], ["--textfile-dir", textfiles]):
            done = run(program, faketime, arguments, directory, expect=1)
            assert done.stderr == "uptraq-metrics: the log %s is larger than 64 MiB and is " \
                "not loaded: it is damaged or not a log\n" % log, done.stderr
            assert done.stdout == "", done.stdout
        os.remove(log)
        os.mkdir(log)
        run(program, faketime, ["--textfile-dir", textfiles], directory, expect=1)
        os.rmdir(log)
        assert os.stat(published).st_ino == before.st_ino, "the published file was replaced"
        with open(published) as text:
            assert text.read() == kept

    with tempfile.TemporaryDirectory(prefix="uptraq-metrics-test-") as directory:
        # No log yet: a machine that has recorded nothing.
        assert "\nuptraq_log_boots 0\n" in run(program, faketime, [], directory).stdout
        # A log that cannot be read is not an empty history.
        os.mkdir(os.path.join(directory, "Uptraq.log"))
        done = run(program, faketime, [], directory, expect=1)
        assert done.stderr == "uptraq-metrics: cannot read the log %s/Uptraq.log: " \
            "Is a directory\n" % directory, done.stderr
        assert done.stdout == ""

    assert run(program, faketime, ["--version"], "/nonexistent").stdout == "uptraq-metrics 0.6.0\n"
    assert "--textfile-dir DIR" in run(program, faketime, ["--help"], "/nonexistent").stdout
    print("uptraq-metrics: prints, publishes and fails as it should")


def check_promtool(program, faketime):
    promtool = shutil.which("promtool")
    if promtool is None:
        print("skipped: promtool is missing (Debian's package prometheus)")
        return SKIPPED
    for records in (SAMPLE, []):
        with tempfile.TemporaryDirectory(prefix="uptraq-metrics-test-") as directory:
            write_log(directory, records)
            text = run(program, faketime, [], directory).stdout
        done = subprocess.run([promtool, "check", "metrics"], input=text, capture_output=True,
                              text=True, check=False, timeout=30)
        assert done.returncode == 0 and done.stdout + done.stderr == "", \
            (records, done.stdout, done.stderr)
    print("promtool check metrics: nothing to say")
    return 0


if __name__ == "__main__":
    mode, arguments = sys.argv[1], sys.argv[2:]
    if mode == "cli":
        check_cli(*arguments)
    else:
        sys.exit(check_promtool(*arguments))
