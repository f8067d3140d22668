#!/usr/bin/python3
"""Times the consultancy-scale workloads through tavro-cli, each as a whole process.

    /usr/bin/python3 bench/run_bench.py [--runs 5] [--build build] [--work /tmp/tavro-bench]
                                        [--sizes 10000,100000] [--wait-quiet MINUTES] [--only NAME,...]

Data comes from bench/gen_data.py (fixed seed; generated once into WORK/data). Every run of a
workload starts from a fresh copy of its data folder (the copy is not timed) and runs tavro-cli
as the user would, logging every statement to its daily log. A line per workload gives the
median wall time of the runs, the median of its floor measured in the same invocation, the
ratio of the two, the peak memory (max RSS of the process, from GNU time) and the target. The
window lines run build/bench/tavro-window-bench: the placement window and the report window
built offscreen over the placed rows, timed from their creation to the first paint of the grid.

Floors: staff import - the sqlite3 shell's `.import --csv` of the same file into an empty
table; placement - sqlite3 running one UPDATE per placed row from a prepared SQL file inside one
transaction; .xlsx export - the .xls export of the same report (peak below 300 MB); the analysis commands - `export-report` to .csv of the same placed project. The ratio targets are judged at 100,000 rows; a smaller sheet's ratio is shown as
"(info)", since the process start-up outweighs its floor. The 10k-vs-100k lines compare the same
workload at both sizes: linear growth gives at most 10x (start-up makes it less); above 11.5x
counts as faster than linear.
"""
import argparse
import os
import shutil
import sqlite3
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
MB = 1024.0
LINEAR_LIMIT = 11.5
TARGET_ROWS = 100000   # the ratio targets are set for this many staff rows
MEMORY_LIMIT_MB = 1024
# workloads held to a tighter peak than the general limit
MEMORY_LIMITS_MB = {"export-report .xlsx": 300}
TIME = "/usr/bin/time"  # GNU time (Debian package "time", in scripts/install-deps.sh)
RSS_DIR = "/tmp"
WINDOW_LIMIT_S = 1.0


def load_average():
    with open("/proc/loadavg") as f:
        return float(f.read().split()[0])


def wait_quiet(minutes, limit=1.5):
    deadline = time.time() + minutes * 60
    while load_average() >= limit and time.time() < deadline:
        print("  load %.2f >= %.1f, waiting ..." % (load_average(), limit), flush=True)
        time.sleep(30)


def run_process(argv, stdin_path=None):
    """Wall time and max RSS (KB) of one process; raises when it fails.

    The process is started by /usr/bin/time, which reports its max RSS: a child forked from
    this Python process would count Python's own memory as its peak until it execs."""
    rss_file = os.path.join(RSS_DIR, "rss.txt")
    stdin = open(stdin_path, "rb") if stdin_path else subprocess.DEVNULL
    start = time.perf_counter()
    proc = subprocess.run([TIME, "-f", "%M", "-o", rss_file] + argv, stdin=stdin, capture_output=True)
    elapsed = time.perf_counter() - start
    if stdin_path:
        stdin.close()
    out = proc.stdout.decode("utf-8", "replace")
    if proc.returncode != 0:
        raise RuntimeError("%s failed (%d):\n%s%s" % (" ".join(argv), proc.returncode, out, proc.stderr.decode("utf-8", "replace")))
    with open(rss_file) as f:
        rss = int(f.read().split()[-1])
    return elapsed, rss, out


class Bench:
    def __init__(self, args):
        self.args = args
        self.cli = os.path.abspath(os.path.join(args.build, "tavro-cli"))
        self.window_bench = os.path.abspath(os.path.join(args.build, "bench", "tavro-window-bench"))
        self.work = os.path.abspath(args.work)
        self.data = os.path.join(self.work, "data")
        self.states = os.path.join(self.work, "states")
        self.run_dir = os.path.join(self.work, "run")
        self.results = {}

    # ---- preparation (not timed) ----

    def prepare(self):
        sizes = self.args.sizes
        subprocess.run([sys.executable, os.path.join(HERE, "gen_data.py"), self.data, "--cli", self.cli] +
                       sum([["--staff", str(n)] for n in sizes], []), check=True)
        os.makedirs(self.states, exist_ok=True)
        stamp = open(os.path.join(self.data, "manifest.txt"), encoding="utf-8").readline().strip()
        stamp_file = os.path.join(self.states, "stamp.txt")
        if os.path.exists(stamp_file) and open(stamp_file, encoding="utf-8").read().strip() == stamp:
            return
        for n in sizes:
            # the staff imported, then matched, then placed: the starting points of the later workloads
            imported = self.state("imported_%d" % n, "base")
            self.cli_run(imported, "import-staff", self.staff_file(n, "utf8"), "--cols", "1,2,3,4,5")
            matched = self.state("matched_%d" % n, "imported_%d" % n)
            self.cli_run(matched, "match", "--mode", "position")
            placed = self.state("placed_%d" % n, "matched_%d" % n)
            self.cli_run(placed, "place")
            self.write_place_floor(n)
        open(stamp_file, "w", encoding="utf-8").write(stamp + "\n")

    def state(self, name, source):
        path = os.path.join(self.states, name)
        shutil.rmtree(path, ignore_errors=True)
        src = os.path.join(self.data, "base") if source == "base" else os.path.join(self.states, source)
        shutil.copytree(src, path)
        shutil.rmtree(os.path.join(path, "Tavro", "logs"), ignore_errors=True)
        return path

    def cli_run(self, data_dir, *args):
        run_process([self.cli, "--data-dir", data_dir] + list(args) + ["--project", "1"])
        shutil.rmtree(os.path.join(data_dir, "Tavro", "logs"), ignore_errors=True)

    def staff_file(self, n, encoding):
        return os.path.join(self.data, "staff_%d_%s.csv" % (n, encoding))

    def write_place_floor(self, n):
        # the very updates the placement makes, one statement a row, in one transaction
        db = sqlite3.connect(os.path.join(self.states, "placed_%d" % n, "Tavro", "db", "Tavro.db"))
        rows = db.execute("SELECT id, sal_level, result_salary FROM tavro_salary WHERE sal_level IS NOT NULL ORDER BY id").fetchall()
        db.close()
        with open(os.path.join(self.states, "place_floor_%d.sql" % n), "w", encoding="utf-8") as f:
            f.write("BEGIN;\n")
            for id_, level, salary in rows:
                f.write("Update `tavro_salary` Set sal_level=%d,result_salary=%.2f Where id=%d;\n" % (level, salary, id_))
            f.write("COMMIT;\n")

    # ---- one timed run ----

    def fresh(self, state):
        shutil.rmtree(self.run_dir, ignore_errors=True)
        src = os.path.join(self.data, "base") if state == "base" else os.path.join(self.states, state)
        shutil.copytree(src, self.run_dir)
        shutil.rmtree(os.path.join(self.run_dir, "Tavro", "logs"), ignore_errors=True)
        return self.run_dir

    def time_cli(self, state, *args):
        data_dir = self.fresh(state)
        elapsed, rss, _ = run_process([self.cli, "--data-dir", data_dir] + list(args) + ["--project", "1"])
        return elapsed, rss

    def time_import_floor(self, csv_file):
        data_dir = self.fresh("base")
        db = os.path.join(data_dir, "Tavro", "db", "Tavro.db")
        run_process(["sqlite3", db, "CREATE TABLE bench_import (c1, c2, c3, c4, c5)"])
        elapsed, rss, _ = run_process(["sqlite3", db, ".import --csv --skip 1 %s bench_import" % csv_file])
        return elapsed, rss

    def time_window(self, n, window):
        """The window's own time from its creation to the first paint of its grid, and the process's peak memory."""
        data_dir = self.fresh("placed_%d" % n)
        _, rss, out = run_process([self.window_bench, "--data-dir", data_dir, "--window", window])
        fields = dict(f.split("=") for f in out.split()[1:])
        if int(fields["rows"]) != n:
            raise RuntimeError("the %s window shows %s rows, not %d" % (window, fields["rows"], n))
        return int(fields["first_paint_ms"]) / 1000.0, rss

    def time_place_floor(self, n):
        data_dir = self.fresh("matched_%d" % n)
        db = os.path.join(data_dir, "Tavro", "db", "Tavro.db")
        return run_process(["sqlite3", db], stdin_path=os.path.join(self.states, "place_floor_%d.sql" % n))[:2]

    # ---- the workloads ----

    def workloads(self):
        out = os.path.join(self.work, "out")
        os.makedirs(out, exist_ok=True)
        w = []
        for n in self.args.sizes:
            utf8, gbk = self.staff_file(n, "utf8"), self.staff_file(n, "gbk")
            cols = ["--cols", "1,2,3,4,5"]
            w.append(("import-staff utf8", n, lambda f=utf8: self.time_cli("base", "import-staff", f, *cols),
                      "import-floor-utf8", lambda f=utf8: self.time_import_floor(f), 5))
            w.append(("import-staff gbk", n, lambda f=gbk: self.time_cli("base", "import-staff", f, *cols),
                      "import-floor-gbk", lambda f=gbk: self.time_import_floor(f), 5))
            # the same sheet as a workbook, against the same floor as the CSV (target: 3x the CSV import)
            xlsx = os.path.join(self.data, "staff_%d.xlsx" % n)
            w.append(("import-staff xlsx", n, lambda f=xlsx: self.time_cli("base", "import-staff", f, *cols),
                      "import-floor-utf8", lambda f=utf8: self.time_import_floor(f), 15))
            w.append(("import-staff+match+place", n,
                      lambda f=utf8: self.time_cli("base", "import-staff", f, *cols, "--match", "position", "--place"),
                      "import-floor-utf8", lambda f=utf8: self.time_import_floor(f), 10))
            w.append(("match position", n, lambda n=n: self.time_cli("imported_%d" % n, "match", "--mode", "position"), None, None, None))
            w.append(("place", n, lambda n=n: self.time_cli("matched_%d" % n, "place"),
                      "place-floor", lambda n=n: self.time_place_floor(n), 3))
            for ext in ("csv", "xls"):
                w.append(("export-report ." + ext, n,
                          lambda n=n, e=ext: self.time_cli("placed_%d" % n, "export-report", os.path.join(out, "report.%s" % e)), None, None, None))
            # the newer workbook against the legacy one of the same report: its floor is the .xls export
            w.append(("export-report .xlsx", n,
                      lambda n=n: self.time_cli("placed_%d" % n, "export-report", os.path.join(out, "report.xlsx")),
                      "export-report-xls", lambda n=n: self.time_cli("placed_%d" % n, "export-report", os.path.join(out, "floor.xls")), 2))
            # the analysis commands against the report's own CSV export of the same project
            report_csv = lambda n=n: self.time_cli("placed_%d" % n, "export-report", os.path.join(out, "report_floor.csv"))
            for name, cmd, extra in (("analysis-staff .csv", "analysis-staff", ()), ("analysis .csv", "analysis", ()),
                                     ("analysis --by grade .csv", "analysis", ("--by", "grade")), ("structure .csv", "structure", ())):
                w.append((name, n, lambda n=n, c=cmd, x=extra: self.time_cli("placed_%d" % n, c, os.path.join(out, c + ".csv"), *x),
                          "export-report-csv", report_csv, 2))
            if os.path.exists(self.window_bench):
                for window in ("placement", "report"):
                    w.append(("window %s first paint" % window, n, lambda n=n, win=window: self.time_window(n, win), None, None, "paint"))
        w.append(("score", 5000, lambda: self.time_cli("base", "score"), None, None, None))
        w.append(("export-positions .xls", 5000, lambda: self.time_cli("base", "export-positions", os.path.join(out, "positions.xls")), None, None, None))
        # 500 departments are more columns than a workbook sheet holds: .xls is refused, .htm is timed instead
        w.append(("export-matrix .htm", 500 * 48, lambda: self.time_cli("base", "export-matrix", os.path.join(out, "matrix.htm")), None, None, None))
        w.append(("export-matrix .csv", 500 * 48, lambda: self.time_cli("base", "export-matrix", os.path.join(out, "matrix.csv")), None, None, None))
        w.append(("import-std", 48 * 7, lambda: self.time_cli("base", "import-std", os.path.join(self.data, "salary_std.csv")), None, None, None))
        if self.args.only:
            w = [x for x in w if any(x[0].startswith(o) for o in self.args.only)]
        return w

    def run(self):
        floors = {}
        print("%-30s %7s %9s %9s %9s %7s %8s %9s  %s" % ("workload", "rows", "median s", "min s", "floor s", "ratio", "target", "peak MB", "result"))
        for name, n, action, floor_name, floor_action, target in self.workloads():
            times, rss, ftimes = [], [], []
            for _ in range(self.args.runs):
                if floor_action and (floor_name, n) not in floors:
                    ft, _ = floor_action()
                    ftimes.append(ft)
                t, m = action()
                times.append(t)
                rss.append(m)
            if ftimes:
                floors[(floor_name, n)] = statistics.median(ftimes)
            median = statistics.median(times)
            peak = max(rss) / MB
            self.results[(name, n)] = median
            ok = peak <= MEMORY_LIMITS_MB.get(name, MEMORY_LIMIT_MB)
            if target == "paint":
                ok = ok and median < WINDOW_LIMIT_S
                print("%-30s %7d %9.3f %9.3f %9s %7s %8s %9.1f  %s" % (
                    name, n, median, min(times), "-", "-", "<%gs" % WINDOW_LIMIT_S, peak, "ok" if ok else "FAIL"), flush=True)
            elif floor_action:
                floor = floors[(floor_name, n)]
                ratio = median / floor
                # the ratio targets are set for the consultancy scale, 100,000 rows; on a smaller
                # sheet the process start-up (tens of milliseconds) outweighs the floor, and the
                # line is shown for the growth comparison only
                judged = n >= TARGET_ROWS
                ok = ok and (ratio <= target or not judged)
                print("%-30s %7d %9.3f %9.3f %9.3f %6.1fx %7s %9.1f  %s" % (
                    name, n, median, min(times), floor, ratio, "<=%dx" % target if judged else "(info)", peak, "ok" if ok else "FAIL"),
                    flush=True)
            else:
                print("%-30s %7d %9.3f %9.3f %9s %7s %8s %9.1f  %s" % (name, n, median, min(times), "-", "-", "-", peak, "ok" if ok else "FAIL"),
                      flush=True)
        for n in self.args.sizes:
            csv_t, xlsx_t = self.results.get(("import-staff utf8", n)), self.results.get(("import-staff xlsx", n))
            if csv_t and xlsx_t:
                print("import-staff xlsx vs utf8 csv, %d rows: %.2fx (target <= 3x)" % (n, xlsx_t / csv_t))
        sizes = sorted(self.args.sizes)
        if len(sizes) >= 2:
            small, large = sizes[0], sizes[-1]
            print("\ngrowth %d -> %d rows (linear: <= %.1fx for %dx the rows)" % (small, large, LINEAR_LIMIT * large / small / 10, large // small))
            for (name, n), t in self.results.items():
                if n != large or (name, small) not in self.results:
                    continue
                growth = t / self.results[(name, small)]
                print("  %-30s %9.3f s -> %9.3f s  %5.1fx  %s" % (
                    name, self.results[(name, small)], t, growth, "linear" if growth <= LINEAR_LIMIT * large / small / 10 else "FASTER THAN LINEAR"))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--build", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--work", default="/tmp/tavro-bench")
    parser.add_argument("--sizes", default="10000,100000")
    parser.add_argument("--wait-quiet", type=float, default=0, help="wait up to this many minutes for a 1-minute load below 1.5")
    parser.add_argument("--only", default="", help="comma-separated workload name prefixes")
    args = parser.parse_args()
    args.sizes = [int(s) for s in args.sizes.split(",")]
    args.only = [o for o in args.only.split(",") if o]
    bench = Bench(args)
    global RSS_DIR
    RSS_DIR = bench.work
    os.makedirs(RSS_DIR, exist_ok=True)
    if not os.path.exists(TIME):
        sys.exit("%s is missing: bash scripts/install-deps.sh installs it (package time)" % TIME)
    if not os.path.exists(bench.cli):
        sys.exit("%s is missing: build first (cmake -S . -B build && cmake --build build -j2)" % bench.cli)
    if not os.path.exists(bench.window_bench):
        print("note: %s is missing, the window lines are left out" % bench.window_bench)
    bench.prepare()
    if args.wait_quiet:
        wait_quiet(args.wait_quiet)
    sqlite_version = subprocess.run(["sqlite3", "--version"], capture_output=True, text=True).stdout.split()[0]
    print("tavro-cli %s, sqlite3 %s, %d runs each, %d cores, load average %.2f at start" % (
        bench.cli, sqlite_version, args.runs, os.cpu_count(), load_average()))
    bench.run()
    print("load average %.2f at end" % load_average())


if __name__ == "__main__":
    main()
