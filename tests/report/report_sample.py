"""Runs the real uptraq-report on a sample log with its clock stopped at a
fixed present."""
import os
import struct
import subprocess
import tempfile

T = 946684800  # 2000-01-01 00:00:00 UTC

# Three finished runs (one ended by a crash), then a running one.
SAMPLE = [(T + 3600, 0), (T + 7200, 1), (T + 86400, 0), (T + 86400 + 600, 2),
          (T + 3 * 86400, 0), (T + 3 * 86400 + 5400, 1), (T + 9 * 86400, 0)]
PRESENT = "2000-01-10 12:00:00"


def write_log(directory, records, name="Uptraq.log"):
    path = os.path.join(directory, name)
    with open(path, "wb") as out:
        for time, kind in records:
            out.write(struct.pack("<ibxxx", time, kind))
    return path


def run_report(program, faketime, arguments, log_dir, zone="UTC"):
    # NO_FAKE_STAT: files keep their real times, which the tests set.
    env = dict(os.environ, LD_PRELOAD=faketime, FAKETIME=PRESENT, NO_FAKE_STAT="1",
               FAKETIME_DONT_FAKE_MONOTONIC="1", TZ=zone, UPTRAQ_LOG_DIR=log_dir,
               QT_QPA_PLATFORM="offscreen")
    done = subprocess.run([program] + arguments, env=env, capture_output=True, text=True,
                          check=False, stdin=subprocess.DEVNULL)
    if done.returncode != 0:
        raise SystemExit(f"{arguments} exited {done.returncode}: {done.stderr}")
    return done.stdout


def temporary_directory():
    return tempfile.TemporaryDirectory(prefix="uptraq-report-test-")
