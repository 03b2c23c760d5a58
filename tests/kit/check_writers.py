"""Every program that writes a file, traced by strace: the order of its calls
(the bytes written, the file forced to the disk, renamed over the target,
the directory forced to the disk), the mode it leaves, and that a failed
rename leaves no temporary beside the target and the target as it was.
Then what the report and the viewer do with targets that are no plain file:
a device, a FIFO, standard output, another user's link or file.

  check_writers.py UPTRAQ UPTRAQ_REPORT UPTRAQ_METRICS UPTRAQ_IMPORT
"""
import os
import re
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import time

T = 1709251200  # 2024-03-01 00:00:00 UTC
UMASK = 0o027   # so that 0666 & ~umask (0640) differs from any fixed mode
LIMIT = 120     # seconds; generous for a traced run on a loaded machine
CALLS = "openat,write,fsync,fdatasync,rename,renameat,renameat2"
LINE = re.compile(r"^\d+\s+(\w+)\((.*)\)\s+=\s+(-?\d+)")
FD = re.compile(r"^(\d+)<([^>]*)>")


def write_log(directory):
    with open(os.path.join(directory, "Uptraq.log"), "wb") as out:
        for when, kind in ((T, 0), (T + 3600, 1), (T + 7200, 0)):
            out.write(struct.pack("<IbBBB", when, kind, 0, 0, 0))


def write_wtmp(path):
    rows = []
    for kind, user, when in ((2, "reboot", "2023-01-01T00:00:00"), (1, "shutdown", "2023-01-01T01:00:00"),
                             (2, "reboot", "2023-01-02T00:00:00")):
        rows.append("[%d] [00000] [~~  ] [%-8s] [~~          ] [6.1.0               ] "
                    "[0.0.0.0        ] [%s,000000+00:00]" % (kind, user, when))
    subprocess.run(["utmpdump", "--reverse"], input="\n".join(rows) + "\n", text=True,
                   stdout=open(path, "wb"), stderr=subprocess.DEVNULL, check=True)


def viewer_environment(d):
    """A home and a runtime directory of the viewer's own: with another
    viewer's runtime directory it would hand over to that one and quit."""
    os.makedirs(d + "/run", mode=0o700, exist_ok=True)
    return {"UPTRAQ_LOG_DIR": d, "HOME": d, "XDG_CONFIG_HOME": d + "/config",
            "XDG_RUNTIME_DIR": d + "/run"}


def in_its_loop(tracer, program):
    """Whether the traced child runs program and blocks SIGTERM: its loop
    takes signals. The tracer's child may block it before it has become the
    program, which would then die of the signal instead of quitting."""
    try:
        with open("/proc/%d/task/%d/children" % (tracer, tracer)) as children:
            child = int(children.read().split()[0])
        if os.path.realpath("/proc/%d/exe" % child) != os.path.realpath(program):
            return False, 0
        with open("/proc/%d/status" % child) as status:
            blocked = [line for line in status if line.startswith("SigBlk:")][0]
        return int(blocked.split()[1], 16) & (1 << (signal.SIGTERM - 1)) != 0, child
    except (OSError, IndexError, ValueError):
        return False, 0


def run(command, env, trace, inject=None, quit_when_running=False):
    strace = ["strace", "-f", "-qq", "-y", "-o", trace, "-e", "trace=" + CALLS]
    if inject:
        strace += ["-e", "inject=%s:error=EIO" % inject]
    environment = dict(os.environ, TZ="UTC", QT_QPA_PLATFORM="offscreen", **env)
    environment["ASAN_OPTIONS"] = environment.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
    previous = os.umask(UMASK)
    try:
        process = subprocess.Popen(strace + command, env=environment, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    finally:
        os.umask(previous)
    if quit_when_running:
        deadline = time.monotonic() + LIMIT
        while True:
            ready, child = in_its_loop(process.pid, command[0])
            if ready:
                os.kill(child, signal.SIGTERM)
                break
            assert time.monotonic() < deadline and process.poll() is None, "never in its loop"
            time.sleep(0.05)
    _, err = process.communicate(timeout=LIMIT)
    return process.returncode, err.decode(errors="replace")


UNFINISHED = re.compile(r"^(\d+)\s+(.*) <unfinished \.\.\.>$")
RESUMED = re.compile(r"^(\d+)\s+<\.\.\. \w+ resumed>(.*)$")


def calls(trace):
    """The traced calls, a call that another process's call interrupted in
    the trace (the report writes pictures while the viewer draws) joined
    again."""
    pending = {}
    with open(trace) as lines:
        for line in lines:
            line = line.rstrip("\n")
            unfinished = UNFINISHED.match(line)
            if unfinished:
                pending[unfinished.group(1)] = unfinished.group(2)
                continue
            resumed = RESUMED.match(line)
            if resumed and resumed.group(1) in pending:
                line = resumed.group(1) + " " + pending.pop(resumed.group(1)) + resumed.group(2)
            found = LINE.match(line)
            if found:
                yield found.group(1), found.group(2), int(found.group(3))


def check_order(trace, targets):
    """Each target was written to a temporary, synced, renamed, and its
    directory synced, in that order."""
    steps = {}
    temporaries = {}
    for call, arguments, result in calls(trace):
        fd = FD.match(arguments)
        if call == "write" and fd and fd.group(2) in temporaries:
            steps.setdefault(temporaries[fd.group(2)], []).append("write")
        elif call in ("fsync", "fdatasync") and fd:
            path = fd.group(2)
            if path in temporaries:
                steps.setdefault(temporaries[path], []).append("fsync file")
            for target in targets:
                if os.path.dirname(target) == path and "rename" in steps.get(target, []):
                    steps[target].append("fsync directory")
        elif call.startswith("rename") and result == 0:
            names = re.findall(r'"([^"]*)"', arguments)
            folders = re.findall(r"\d+<([^>]*)>", arguments)
            if len(names) == 2 and len(folders) == 2:
                target = os.path.join(folders[1], names[1])
                if target in targets:
                    steps.setdefault(target, []).append("rename")
        elif call == "openat" and result >= 0 and "O_CREAT" in arguments:
            folder = FD.match(arguments)
            name = re.findall(r'"([^"]*)"', arguments)
            if folder and name:
                leaf = name[0]
                for target in targets:
                    prefix = "." + os.path.basename(target) + "."
                    if folder.group(2) == os.path.dirname(target) and leaf.startswith(prefix):
                        temporaries[os.path.join(folder.group(2), leaf)] = target
    for target in targets:
        order = []
        for step in steps.get(target, []):
            if not order or order[-1] != step:
                order.append(step)
        assert order == ["write", "fsync file", "rename", "fsync directory"], (target, order)


def main(viewer, report, metrics, importer):
    failures = 0
    with tempfile.TemporaryDirectory(prefix="uptraq-writers-") as root:
        def fresh(name):
            directory = os.path.join(root, name)
            os.makedirs(os.path.join(directory, "config"))
            write_log(directory)
            return directory

        # Each writer: how it is run, what it writes, the mode it must leave.
        def settings(d):
            return ([viewer], viewer_environment(d),
                    [d + "/config/Uptraq_settings"], 0o640, True)

        def page(d):
            return ([report, "--html", d + "/report.html"], {"UPTRAQ_LOG_DIR": d},
                    [d + "/report.html"], 0o640, False)

        def pictures(d):
            os.mkdir(d + "/pictures")
            return ([report, "--png", d + "/pictures"], {"UPTRAQ_LOG_DIR": d, "UPTRAQ_VIEWER": viewer},
                    None, 0o640, False)

        def textfile(d):
            os.mkdir(d + "/textfiles")
            return ([metrics, "--textfile-dir", d + "/textfiles"], {"UPTRAQ_LOG_DIR": d},
                    [d + "/textfiles/uptraq.prom"], 0o644, False)

        def imported(d):
            write_wtmp(d + "/wtmp")
            log = d + "/Uptraq.log"
            os.chmod(log, 0o604)
            if os.geteuid() == 0:
                os.chown(log, 1000, 1001)
            return ([importer, "--no-journal", "--wtmp=" + d + "/wtmp"], {"UPTRAQ_LOG_DIR": d},
                    [log], 0o604, False)

        writers = [("settings", settings), ("report page", page), ("report pictures", pictures),
                   ("metrics textfile", textfile), ("import", imported)]
        for name, prepare in writers:
            try:
                d = fresh(name.replace(" ", "-"))
                command, env, targets, mode, interactive = prepare(d)
                status, err = run(command, env, d + "/trace", quit_when_running=interactive)
                assert status == 0, (status, err)
                if targets is None:
                    targets = [os.path.join(d + "/pictures", leaf)
                               for leaf in sorted(os.listdir(d + "/pictures"))]
                    assert targets, "no picture"
                check_order(d + "/trace", targets)
                for target in targets:
                    info = os.stat(target)
                    assert stat.S_IMODE(info.st_mode) == mode, (target, oct(info.st_mode))
                    if name == "import" and os.geteuid() == 0:
                        assert (info.st_uid, info.st_gid) == (1000, 1001), (info.st_uid, info.st_gid)

                # The same run with every rename failing: nothing beside the
                # targets, and the targets as they were.
                d = fresh(name.replace(" ", "-") + "-failing")
                command, env, targets, mode, interactive = prepare(d)
                folders = {os.path.dirname(t) for t in targets} if targets else {d + "/pictures"}
                before = {t: open(t, "rb").read() for t in (targets or []) if os.path.exists(t)}
                status, err = run(command, env, d + "/trace", inject="renameat",
                                  quit_when_running=interactive)
                if not interactive:
                    assert status != 0, "a failed rename reported as success"
                for folder in folders:
                    left = [leaf for leaf in os.listdir(folder) if leaf.startswith(".")]
                    assert not left, (folder, left)
                for target, content in before.items():
                    assert open(target, "rb").read() == content, target
                print("%s: write, fsync, rename, fsync directory; mode %o; a failed rename "
                      "leaves nothing" % (name, mode))
            except AssertionError as failure:
                failures += 1
                print("%s: %s" % (name, failure))
        failures += check_picture_directory(fresh("new pictures"), viewer, report)
        failures += check_targets(root, viewer, report)
    return 1 if failures else 0


def check_picture_directory(d, viewer, report):
    """A --png directory the report makes gets 0755 less the umask, as
    mkdir(1) would give it: no narrower mode of its own."""
    pictures = d + "/pictures"
    environment = dict(os.environ, TZ="UTC", QT_QPA_PLATFORM="offscreen", UPTRAQ_LOG_DIR=d,
                       UPTRAQ_VIEWER=viewer)
    previous = os.umask(UMASK)
    try:
        run = subprocess.run([report, "--png", pictures], env=environment, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=LIMIT,
                             check=False)
    finally:
        os.umask(previous)
    mode = stat.S_IMODE(os.stat(pictures).st_mode) if os.path.isdir(pictures) else None
    if run.returncode != 0 or mode != 0o755 & ~UMASK:
        print("picture directory: status %d, mode %s: %s"
              % (run.returncode, oct(mode) if mode is not None else "none", run.stderr.decode()))
        return 1
    print("picture directory: made with mode %o" % mode)
    return 0


def check_targets(root, viewer, report):
    """Each kind of target named to the real programs. Rows that need root
    (device nodes, other users' files) are skipped without it."""
    is_root = os.geteuid() == 0
    failures = 0

    def html_to(target, d, stdout=subprocess.DEVNULL):
        environment = dict(os.environ, TZ="UTC", QT_QPA_PLATFORM="offscreen", UPTRAQ_LOG_DIR=d)
        return subprocess.run([report, "--html", target], env=environment, stdin=subprocess.DEVNULL,
                              stdout=stdout, stderr=subprocess.PIPE, timeout=LIMIT, check=False)

    def device(d):
        os.mknod(d + "/null", stat.S_IFCHR | 0o666, os.makedev(1, 3))
        done = html_to(d + "/null", d)
        assert done.returncode == 0, done.stderr
        assert stat.S_ISCHR(os.lstat(d + "/null").st_mode), "the device node was replaced"

    def standard_output(d):
        # A link made as /dev/stdout is (root's, to /proc/self/fd/1), so that
        # a fault replaces this one, not the system's. The report keeps
        # descriptor 1 on /dev/null for the windows' prints, so the page goes
        # there; what matters here is that the link stays and nothing fails.
        os.symlink("/proc/self/fd/1", d + "/stdout")
        done = html_to(d + "/stdout", d, stdout=subprocess.PIPE)
        assert done.returncode == 0, done.stderr
        assert os.path.islink(d + "/stdout"), "the link was replaced"

    def fifo(d):
        os.mkfifo(d + "/fifo")
        reader = subprocess.Popen(["cat", d + "/fifo"], stdout=subprocess.PIPE)
        done = html_to(d + "/fifo", d)
        page = reader.communicate(timeout=LIMIT)[0]
        assert done.returncode == 0, done.stderr
        assert b"<html" in page.lower() and stat.S_ISFIFO(os.lstat(d + "/fifo").st_mode)

    def foreign_link(d):
        with open(d + "/precious", "w") as out:
            out.write("kept")
        os.symlink(d + "/precious", d + "/out.html")
        os.lchown(d + "/out.html", 1000, 1000)
        done = html_to(d + "/out.html", d)
        assert done.returncode == 1, done.returncode
        assert b"symbolic link of user 1000" in done.stderr, done.stderr
        assert open(d + "/precious").read() == "kept"

    def foreign_file(d):
        with open(d + "/out.html", "w") as out:
            out.write("theirs")
        os.chown(d + "/out.html", 1000, 1000)
        done = html_to(d + "/out.html", d)
        assert done.returncode == 1 and b"belongs to user 1000" in done.stderr, done.stderr
        assert open(d + "/out.html").read() == "theirs"
        assert os.stat(d + "/out.html").st_uid == 1000

    def settings_link_to_device(d):
        os.mknod(d + "/device", stat.S_IFCHR | 0o666, os.makedev(1, 3))
        os.symlink(d + "/device", d + "/config/Uptraq_settings")
        env = viewer_environment(d)
        run([viewer], env, d + "/trace", quit_when_running=True)
        assert stat.S_ISCHR(os.lstat(d + "/device").st_mode), "the device node was replaced"
        assert os.path.islink(d + "/config/Uptraq_settings")

    rows = [("a character device the user names is written into", device, True),
            ("standard output is written into, never replaced", standard_output, False),
            ("a FIFO the user names is written into", fifo, False),
            ("another user's link is not followed", foreign_link, True),
            ("as root, another user's file is not replaced", foreign_file, True),
            ("a settings link to a device never replaces it", settings_link_to_device, True)]
    for index, (name, row, needs_root) in enumerate(rows):
        if needs_root and not is_root:
            print("%s: skipped, needs root" % name)
            continue
        d = os.path.join(root, "target-%d" % index)
        os.makedirs(d + "/config")
        write_log(d)
        try:
            row(d)
            print(name)
        except (AssertionError, subprocess.TimeoutExpired) as failure:
            failures += 1
            print("%s: %s" % (name, failure))
    return failures


if __name__ == "__main__":
    if subprocess.run(["strace", "-o", "/dev/null", "true"], stdout=subprocess.DEVNULL,
                      stderr=subprocess.DEVNULL, check=False).returncode != 0:
        print("skipped: strace cannot trace here")
        sys.exit(77)
    sys.exit(main(*sys.argv[1:]))
