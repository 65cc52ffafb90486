#!/usr/bin/env python3
"""Times vortan on the demo song against the least a short conversion has
to do, as whole processes, in turn: vortan DEMO in the demo's folder (its
seven section captures beside it, no libraries); results_floor DEMO FLOOR,
which reads the demo's two results and puts a copy of each in place (a new
file, renamed); results_floor alone, a process that does nothing; and the
vortan REFERENCE when given. Each run's CPU time (user + system) is the
system's own accounting of the finished process. Prints each one's median
and range in milliseconds, then vortan's over the floor's and over the
empty program's, run by run (median and range). The first line gives the
load.

    bench/demo_benchmark.py [BUILD_DIR] [RUNS] [REFERENCE]
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def timed(argv):
    """One run of argv, its output thrown away: (wall ms, cpu ms)."""
    quiet = [(os.POSIX_SPAWN_OPEN, fd, os.devnull, os.O_WRONLY, 0)
             for fd in (1, 2)]
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=quiet)
    _, _, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    return 1000 * wall, 1000 * (usage.ru_utime + usage.ru_stime)


def summary(values):
    return "%.3f (%.3f-%.3f)" % (statistics.median(values), min(values),
                                 max(values))


def main():
    build = os.path.realpath(sys.argv[1] if len(sys.argv) > 1 else "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 100
    commands = {
        "vortan": [build + "/frontends/dos/vortan", "DEMO"],
        "floor": [build + "/bench/results_floor", "DEMO", "FLOOR"],
        "empty": [build + "/bench/results_floor"],
    }
    if len(sys.argv) > 3:
        commands["reference"] = [os.path.realpath(sys.argv[3]), "DEMO"]
    work = tempfile.mkdtemp()
    try:
        subprocess.run([build + "/demo/make_demo", work], check=True,
                       stdout=subprocess.DEVNULL)
        os.chdir(work)
        figures = {name: [] for name in commands}
        for i in range(runs + 1):  # the first round warms up
            for name, argv in commands.items():
                figure = timed(argv)
                if i > 0:
                    figures[name].append(figure)
        print("load: %s; %d runs of each, in turn" %
              (" ".join(open("/proc/loadavg").read().split()[:3]), runs))
        for name, values in figures.items():
            print("%-10s ms: wall %s  cpu %s" %
                  (name, summary([v[0] for v in values]),
                   summary([v[1] for v in values])))
        for name, other in [("vortan", "floor"), ("vortan", "empty"),
                            ("reference", "floor")]:
            if name not in figures:
                continue
            pairs = list(zip(figures[name], figures[other]))
            print("  %s/%s wall %s  cpu %s" %
                  (name, other, summary([a[0] / b[0] for a, b in pairs]),
                   summary([a[1] / b[1] for a, b in pairs if b[1] > 0])))
    finally:
        os.chdir("/")
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
