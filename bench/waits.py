"""How the benchmarks run a command: through bench/waited (Waited.cpp),
waited for with a blocking os.wait4, never a polling timeout."""
import os
import tempfile
from pathlib import Path


class Run:
    """One run's wall time (ms), peak RSS (KiB) and CPU time (ms)."""

    def __init__(self, line):
        nanoseconds, rss, user, system = (int(v) for v in line.split())
        self.ms = nanoseconds / 1e6
        self.rss = rss
        self.cpu_ms = (user + system) / 1000


def run(build, command, env=None, stdout=os.devnull):
    """Runs command to its end under bench/waited; fails when it does."""
    with tempfile.NamedTemporaryFile(prefix="waited-") as report:
        waited = str(Path(build) / "bench" / "waited")
        with open(os.devnull, "rb") as nothing_in, open(stdout, "wb") as out, \
                open(os.devnull, "wb") as nothing_out:
            actions = [(os.POSIX_SPAWN_DUP2, nothing_in.fileno(), 0),
                       (os.POSIX_SPAWN_DUP2, out.fileno(), 1),
                       (os.POSIX_SPAWN_DUP2, nothing_out.fileno(), 2)]
            pid = os.posix_spawn(waited, [waited, report.name] + [str(c) for c in command],
                                 os.environ if env is None else env, file_actions=actions)
        _, status, _ = os.wait4(pid, 0)
        if os.waitstatus_to_exitcode(status) != 0:
            raise SystemExit(f"{command[0]} failed ({os.waitstatus_to_exitcode(status)})")
        return Run(Path(report.name).read_text())
