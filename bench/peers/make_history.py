#!/usr/bin/env python3
"""Writes one synthetic boot history into Uptraq's log and into the stores
of the programs it is compared with: a tuptime SQLite database, an uptimed
records file and a wtmp file.

Usage: make_history.py BOOTS DIR [--facts]

With --facts, Uptraq's log gets the boot facts the recording daemon writes
beside it, "Uptraq.facts": a boot line per boot (boot id and kernel) and up
to two sleeps, written in time order until the file reaches the 64 MiB the
daemon stops at.

The history spans 30 years up to now: BOOTS runs, every tenth one ended by a
crash, the last one still running (this boot). Seeded, so every run of the
benchmark compares the same history.
"""
import random
import sqlite3
import struct
import sys
import time
import uuid
from pathlib import Path

YEARS = 30
KERNEL = "Linux-6.1.0-amd64-x86_64-with-glibc2.36"


def runs(boots, now):
    rng = random.Random(boots)
    span = YEARS * 365 * 86400
    step = span // boots
    start = now - span
    for i in range(boots):
        boot = start + i * step + rng.randrange(step // 4)
        last = i == boots - 1
        length = now - boot if last else rng.randrange(step // 8, step // 2)
        crashed = not last and i % 10 == 9
        yield boot, length, crashed, last


def write_uptraq(history, path):
    with open(path, "wb") as log:
        for boot, length, crashed, last in history:
            log.write(struct.pack("<ib3x", boot, 0))
            if not last:
                log.write(struct.pack("<ib3x", boot + length, 2 if crashed else 1))


FACTS_CAP = 64 << 20


def write_facts(history, path):
    rng = random.Random(len(history) + 1)
    written = 0
    with open(path, "w") as facts:
        for n, (boot, length, _, _) in enumerate(history):
            lines = [f'{{"boot":{boot},"boot_id":"{uuid.UUID(int=n)}","kernel":"6.1.0-{n % 40}-amd64"}}\n']
            at = boot
            for _ in range(rng.randrange(3)):
                asleep = at + rng.randrange(1, max(2, length // 3))
                awake = asleep + rng.randrange(60, max(61, length // 4))
                if awake >= boot + length:
                    break
                lines.append(f'{{"boot":{boot},"asleep":{asleep},"awake":{awake}}}\n')
                at = awake
            text = "".join(lines)
            if written + len(text) > FACTS_CAP:
                break
            facts.write(text)
            written += len(text)


def write_tuptime(history, path):
    db = sqlite3.connect(path)
    db.execute("CREATE TABLE tuptime (bootid text, btime integer, uptime integer, "
               "rntime integer, slptime integer, offbtime integer, endst integer, "
               "downtime integer, kernel text)")
    rows = []
    for n, (boot, length, crashed, last) in enumerate(history):
        following = history[n + 1][0] if not last else None
        rows.append((str(uuid.UUID(int=n)), boot, length, length, 0,
                     None if last else boot + length, 0 if crashed else 1,
                     None if last else following - (boot + length), KERNEL))
    db.executemany("INSERT INTO tuptime VALUES (?,?,?,?,?,?,?,?,?)", rows)
    # The schema version tuptime 5 writes; without it tuptime rewrites the file.
    db.execute("PRAGMA user_version = 5")
    db.commit()
    db.close()


def write_uptimed(history, path):
    # uptimed keeps its records sorted by uptime, the longest first, and
    # uprecords reads the records only when their backup copy exists too.
    ordered = sorted(history, key=lambda run: (-run[1], run[0]))
    for name in (path, path.with_name(path.name + ".old")):
        with open(name, "w") as records:
            for boot, length, _, _ in ordered:
                records.write(f"{length}:{boot}:{KERNEL}\n")


def utmp(kind, line, user, host, when):
    # glibc's struct utmp on 64-bit Linux: 384 bytes.
    return struct.pack("<hxxi32s4s32s256shhiii16s20x", kind, 0, line.encode(),
                       b"~~", user.encode(), host.encode(), 0, 0, 0, when, 0, b"")


def write_wtmp(history, path):
    boot_time, run_level = 2, 1
    with open(path, "wb") as wtmp:
        for boot, length, crashed, last in history:
            wtmp.write(utmp(boot_time, "~", "reboot", KERNEL, boot))
            if not last and not crashed:
                wtmp.write(utmp(run_level, "~", "shutdown", KERNEL, boot + length))


def main():
    boots, out = int(sys.argv[1]), Path(sys.argv[2])
    facts = "--facts" in sys.argv[3:]
    out.mkdir(parents=True, exist_ok=True)
    history = list(runs(boots, int(time.time())))
    write_uptraq(history, out / "Uptraq.log")
    if facts:
        write_facts(history, out / "Uptraq.facts")
    write_tuptime(history, out / "tuptime.db")
    write_uptimed(history, out / "records")
    write_wtmp(history, out / "wtmp")


if __name__ == "__main__":
    main()
