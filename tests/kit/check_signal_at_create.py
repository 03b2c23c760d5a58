"""Every program that writes a file through a temporary, sent SIGTERM at the
moment the temporary is made (by a preloaded library that delays the
create's return): it ends, and neither the temporary nor anything in TMPDIR
is left; the target holds its old bytes or its new ones, whole.

  check_signal_at_create.py SHIM UPTRAQ UPTRAQ_REPORT UPTRAQ_METRICS UPTRAQ_IMPORT
"""
import os
import signal
import subprocess
import sys
import tempfile

from check_writers import write_log, write_wtmp

LIMIT = 120  # seconds; generous on a loaded machine


def main(shim, viewer, report, metrics, importer):
    ended = signal.SIGTERM
    # Each writer: how it is run, the folder its temporary is made in, the
    # exit statuses that say the signal ended it (each takes the signal and
    # exits 128 + it).
    def page(d):
        return [report, "--html", d + "/report.html"], {}, d, {128 + ended}

    def pictures(d):
        os.mkdir(d + "/pictures")
        # The viewer draws them, the report writes them.
        return ([report, "--png", d + "/pictures"], {"UPTRAQ_VIEWER": viewer}, d + "/pictures",
                {128 + ended})

    def textfile(d):
        os.mkdir(d + "/textfiles")
        return [metrics, "--textfile-dir", d + "/textfiles"], {}, d + "/textfiles", {128 + ended}

    def imported(d):
        write_wtmp(d + "/wtmp")
        return [importer, "--no-journal", "--wtmp=" + d + "/wtmp"], {}, d, {128 + ended}

    failures = 0
    with tempfile.TemporaryDirectory(prefix="uptraq-signal-at-create-") as root:
        for name, prepare in [("report page", page), ("report pictures", pictures),
                              ("metrics textfile", textfile), ("import", imported)]:
            d = os.path.join(root, name.replace(" ", "-"))
            os.makedirs(d + "/tmp")
            write_log(d)
            log = open(d + "/Uptraq.log", "rb").read()
            command, env, folder, statuses = prepare(d)
            environment = dict(os.environ, TZ="UTC", QT_QPA_PLATFORM="offscreen", HOME=d,
                               XDG_CONFIG_HOME=d, UPTRAQ_LOG_DIR=d, TMPDIR=d + "/tmp",
                               LD_PRELOAD=shim, **env)
            try:
                run = subprocess.run(command, env=environment, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                     timeout=LIMIT, check=False)
                assert run.returncode in statuses, (run.returncode, run.stderr[-2000:])
                left = [leaf for leaf in os.listdir(folder) if leaf.startswith(".")]
                left += os.listdir(d + "/tmp")
                assert not left, ("left behind", left)
                now = open(d + "/Uptraq.log", "rb").read()
                assert now == log or (name == "import" and now.endswith(log)), "the log cut"
                print("%s: ended by the signal at its temporary's making; nothing left" % name)
            except (AssertionError, subprocess.TimeoutExpired) as failure:
                failures += 1
                print("%s: %s" % (name, failure))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
