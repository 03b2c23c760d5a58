#!/usr/bin/env python3
"""Applies each mutant of mutants.txt (beside this script) to a copy of the
tree, one at a time, builds it and runs the tests its block names; a mutant
is caught when a test fails (or its build fails, counted apart). Prints
each mutant's outcome and the score, caught/total. Not run by CI.

  tests/mutation/run_mutants.py [--rev REV] [--work DIR] [--suite] [--only TEXT]

--rev    the commit whose tree is mutated (default: the working tree's files)
--work   where the copy and its build live (default: a new temporary dir)
--suite  run the whole suite for each mutant instead of its tests
--only   only the mutants whose name holds TEXT
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
JOBS = "8"


def read_mutants(path):
    mutants = []
    for block in re.split(r"^== ", open(path).read(), flags=re.M)[1:]:
        lines = block.rstrip("\n").split("\n")
        mutant = {"name": lines[0].strip(), "old": [], "new": []}
        for line in lines[1:]:
            if line.startswith("file: "):
                mutant["file"] = line[6:].strip()
            elif line.startswith("tests: "):
                mutant["tests"] = line[7:].strip()
            elif line.startswith("-"):
                mutant["old"].append(line[1:])
            elif line.startswith("+"):
                mutant["new"].append(line[1:])
        mutant["old"] = "\n".join(mutant["old"]) + "\n"
        mutant["new"] = "\n".join(mutant["new"]) + "\n" if mutant["new"] else ""
        mutants.append(mutant)
    return mutants


def copy_tree(rev, source):
    os.makedirs(source)
    if rev:
        archive = subprocess.run(["git", "-C", ROOT, "archive", rev], check=True,
                                 stdout=subprocess.PIPE).stdout
        subprocess.run(["tar", "-x", "-C", source], input=archive, check=True)
    else:
        files = subprocess.run(["git", "-C", ROOT, "ls-files", "-z"], check=True,
                               stdout=subprocess.PIPE).stdout.decode().split("\0")
        for name in filter(None, files):
            if os.path.isfile(os.path.join(ROOT, name)):
                os.makedirs(os.path.join(source, os.path.dirname(name)), exist_ok=True)
                shutil.copy2(os.path.join(ROOT, name), os.path.join(source, name))


def run(command, **kwargs):
    return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          **kwargs)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rev")
    parser.add_argument("--work")
    parser.add_argument("--suite", action="store_true")
    parser.add_argument("--only", default="")
    options = parser.parse_args()
    mutants = [m for m in read_mutants(os.path.join(HERE, "mutants.txt"))
               if options.only in m["name"]]
    work = options.work or tempfile.mkdtemp(prefix="uptraq-mutants-")
    source, build = os.path.join(work, "src"), os.path.join(work, "build")
    if not os.path.isdir(source):
        copy_tree(options.rev, source)
    env = dict(os.environ, CCACHE_BASEDIR=os.path.dirname(work), CCACHE_NOHASHDIR="1")
    configured = run(["cmake", "-S", source, "-B", build, "-G", "Ninja",
                      "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DUPTRAQ_WERROR=ON",
                      "-DUPTRAQ_BUILD_BENCH=OFF", "-DCMAKE_CXX_COMPILER_LAUNCHER=ccache",
                      "-DCMAKE_C_COMPILER_LAUNCHER=ccache"], env=env)
    built = run(["cmake", "--build", build, "-j", JOBS], env=env)
    if configured.returncode != 0 or built.returncode != 0:
        print(configured.stdout[-3000:] + built.stdout[-3000:])
        print("the unmutated tree does not build")
        return 2
    caught = 0
    stillborn = 0
    for mutant in mutants:
        path = os.path.join(source, mutant["file"])
        original = open(path).read()
        if original.count(mutant["old"]) != 1:
            print("NOT APPLIED  %s: its lines are not in %s once" % (mutant["name"], mutant["file"]))
            stillborn += 1
            continue
        started = time.monotonic()
        try:
            with open(path, "w") as out:
                out.write(original.replace(mutant["old"], mutant["new"]))
            if run(["cmake", "--build", build, "-j", JOBS], env=env).returncode != 0:
                print("NO BUILD     %s" % mutant["name"])
                stillborn += 1
                continue
            command = ["ctest", "--test-dir", build, "-j", JOBS, "--timeout", "120",
                       "--stop-on-failure"]
            if not options.suite:
                command += ["-R", mutant["tests"]]
            tested = run(command, env=env)
            ran = re.search(r"tests passed, (\d+) tests failed out of (\d+)", tested.stdout)
            failed = tested.returncode != 0 and ran is not None
            if failed:
                caught += 1
            names = re.findall(r"\d+ - (\S+) \(", tested.stdout)
            print("%s %s (%.0f s)%s" % ("CAUGHT      " if failed else "SURVIVED    ", mutant["name"],
                                        time.monotonic() - started,
                                        ": " + " ".join(names[:3]) if failed else ""))
        finally:
            with open(path, "w") as out:
                out.write(original)
            os.utime(path)
        sys.stdout.flush()
    run(["cmake", "--build", build, "-j", JOBS], env=env)
    total = len(mutants) - stillborn
    print("caught %d/%d (%d not applied or not built)" % (caught, total, stillborn))
    return 0


if __name__ == "__main__":
    sys.exit(main())
