#!/usr/bin/env python3
"""Kills tavro-cli with SIGKILL at random moments of its writing operations and checks that the
database survives each kill whole: PRAGMA integrity_check says "ok" and every table holds exactly
the rows of the state before the operation or of the state after it, never a mixture. After each
kill the program is started once more; it must come up, and leave the data as the kill left it
(or, for an interrupted migration, finish it).

    crash_consistency.py --cli build/tavro-cli --migrate db/migrate [--trials N] [--rows N]

The operations: import-staff --replace --match position --place, place, calc-std, import-std,
a pending migration, the first start on a new database, match, and calc-std with options (the
options are written to the project row before the calculation). Exit status 0 when every trial held.
"""
import argparse
import hashlib
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

PROJECT = 1      # the project every operation works on
OTHER = 2        # a second project whose rows must never move
LEVELS = 7
GRADES = range(40, 88)


def run_cli(cli, data, args, check=True):
    env = dict(os.environ, LC_ALL="C.UTF-8")
    p = subprocess.run([cli, "--data-dir", data] + args, capture_output=True, env=env)
    if check and p.returncode != 0:
        raise RuntimeError("tavro-cli %s failed (%d): %s %s" % (" ".join(args), p.returncode,
                                                                p.stdout.decode(errors="replace"),
                                                                p.stderr.decode(errors="replace")))
    return p


def db_file(data):
    return os.path.join(data, "Tavro", "db", "Tavro.db")


def connect(data):
    return sqlite3.connect(db_file(data), isolation_level=None, timeout=30)


def snapshot(data):
    """Per table a digest of its rows in rowid order; the migration register without its times."""
    path = db_file(data)
    if not os.path.exists(path):
        return {"<no database>": ""}
    con = connect(data)
    try:
        tables = [r[0] for r in con.execute("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name")]
        if not tables:
            return {"<no database>": ""}  # a file the killed start had only just made
        state = {}
        schema = con.execute("SELECT type, name, sql FROM sqlite_master ORDER BY type, name").fetchall()
        state["<schema>"] = hashlib.sha256(repr(schema).encode()).hexdigest()
        for t in tables:
            if t == "db_migrations":
                rows = con.execute("SELECT version, name FROM db_migrations ORDER BY version").fetchall()
            else:
                rows = con.execute('SELECT * FROM "%s" ORDER BY rowid' % t.replace('"', '""')).fetchall()
            state[t] = hashlib.sha256(repr(rows).encode()).hexdigest()
        return state
    finally:
        con.close()


def integrity(data):
    path = db_file(data)
    if not os.path.exists(path):
        return "ok"
    con = connect(data)
    try:
        return "; ".join(r[0] for r in con.execute("PRAGMA integrity_check"))
    finally:
        con.close()


def copy_data(src, dst):
    if os.path.exists(dst):
        shutil.rmtree(dst)
    shutil.copytree(src, dst, ignore=shutil.ignore_patterns("logs"))


# ---- the starting states ------------------------------------------------------------------------

def write_staff_csv(path, rows, seed):
    rnd = random.Random(seed)
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write("员工编号,员工姓名,部门,岗位,套档薪酬\r\n")
        for i in range(rows):
            d = rnd.randrange(50)
            p = rnd.randrange(10)
            # a few rows name no known position: they stay unmatched
            pos = "岗位%02d-%d" % (d, p) if i % 17 else "临时岗位"
            f.write("E%06d,员工%d,部门%02d,%s,%d\r\n" % (i, i, d, pos, 3000 + rnd.randrange(80000)))


def write_std_csv(path, grades):
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write("职级," + ",".join("%d档" % k for k in range(1, LEVELS + 1)) + "\r\n")
        for g in grades:
            f.write("%d,%s\r\n" % (g, ",".join(str(1000 + g * 500 + k * 37) for k in range(1, LEVELS + 1))))


def seed_projects(data):
    con = connect(data)
    con.execute("BEGIN")
    for pid, name in ((PROJECT, "甲公司"), (OTHER, "乙公司")):
        con.execute("INSERT INTO tavro_projects(id,project_name,version,PE_mode,levels,center_level,Hide,created_at,"
                    "start_grade,end_grade,start_grade_sal,end_grade_sal,curve_model,level_ratio,round_type,round_digits,"
                    "compute_model) VALUES(?,?,1,1,?,4,0,'2024-01-0%d 00:00:00',40,87,3000,90000,2,1.05,2,2,2)"
                    % pid, (pid, name, LEVELS))
    for d in range(50):
        cur = con.execute("INSERT INTO tavro_depts(project_id,dept_code,dept_name) VALUES(?,?,?)",
                          (PROJECT, "D%02d" % d, "部门%02d" % d))
        dept = cur.lastrowid
        for p in range(10):
            con.execute("INSERT INTO tavro_positions(pos_code,pos_name,dept_id,sal_grade) VALUES(?,?,?,?)",
                        ("P%02d%d" % (d, p), "岗位%02d-%d" % (d, p), dept, 40 + (d * 10 + p) % 48))
    # the other project: a department, a position, a standard and staff rows of its own
    cur = con.execute("INSERT INTO tavro_depts(project_id,dept_code,dept_name) VALUES(?,?,?)", (OTHER, "D00", "部门00"))
    other_pos = con.execute("INSERT INTO tavro_positions(pos_code,pos_name,dept_id,sal_grade) VALUES(?,?,?,?)",
                            ("P000", "岗位00-0", cur.lastrowid, 45)).lastrowid
    for k in range(1, LEVELS + 1):
        con.execute("INSERT INTO tavro_salarystd(project_id,sal_grade,sal_level,salary) VALUES(?,?,?,?)", (OTHER, 45, k, 5000 + k * 100))
    for i in range(20):
        con.execute("INSERT INTO tavro_salary(project_id,staff_code,staff_name,real_dept_name,real_position,position_id,"
                    "dept_id,compute_salary,sal_level,result_salary) VALUES(?,?,?,?,?,?,?,?,?,?)",
                    (OTHER, "X%d" % i, "他人%d" % i, "部门00", "岗位00-0", other_pos, cur.lastrowid, 5200, 2, 5200))
    con.execute("COMMIT")
    con.close()


def prepare(cli, migrate, work, rows):
    """The data folders each operation starts from, and the files they read."""
    base = os.path.join(work, "base")
    run_cli(cli, base, ["install-scripts", migrate])
    run_cli(cli, base, ["init"])
    seed_projects(base)
    files = {"staff_old": os.path.join(work, "staff_old.csv"), "staff": os.path.join(work, "staff.csv"),
             "std": os.path.join(work, "std.csv")}
    write_staff_csv(files["staff_old"], max(rows // 3, 10), seed=1)
    write_staff_csv(files["staff"], rows, seed=2)
    # a wide grade range makes the standard long enough to be killed while it is written
    wide = range(1, max(rows // 5, 100) + 1)
    write_std_csv(files["std"], wide)
    # the project's standard and an earlier staff import, placed by rule 2
    run_cli(cli, base, ["calc-std", "--project", str(PROJECT)])
    run_cli(cli, base, ["import-staff", files["staff_old"], "--project", str(PROJECT), "--replace", "--match", "position", "--place"])

    starts = {}
    # import-staff: the earlier rows are replaced by the new file, matched and placed
    starts["import-staff"] = base
    # place: the newly imported rows matched, their placements from another rule
    d = os.path.join(work, "start-place")
    copy_data(base, d)
    run_cli(cli, d, ["import-staff", files["staff"], "--project", str(PROJECT), "--replace", "--match", "position", "--place"])
    con = connect(d)
    con.execute("UPDATE tavro_projects SET compute_model=3 WHERE id=?", (PROJECT,))
    con.close()
    starts["place"] = d
    # calc-std: the stored parameters changed since the standard was computed
    d = os.path.join(work, "start-calc")
    copy_data(base, d)
    con = connect(d)
    con.execute("UPDATE tavro_projects SET start_grade=?, end_grade=?, level_ratio=1.08, end_grade_sal=120000 WHERE id=?",
                (wide[0], wide[-1], PROJECT))
    con.close()
    starts["calc-std"] = d
    # import-std: a file replaces the computed standard
    d = os.path.join(work, "start-import-std")
    copy_data(base, d)
    con = connect(d)
    con.execute("UPDATE tavro_projects SET start_grade=?, end_grade=? WHERE id=?", (wide[0], wide[-1], PROJECT))
    con.close()
    starts["import-std"] = d
    # match: the new rows imported without matching
    d = os.path.join(work, "start-match")
    copy_data(base, d)
    run_cli(cli, d, ["import-staff", files["staff"], "--project", str(PROJECT), "--replace"])
    starts["match"] = d
    # calc-std with options: the options are stored in the project row, then the standard computed
    starts["calc-std-options"] = starts["calc-std"]
    # a pending migration: a script of this test that rewrites much of the database
    d = os.path.join(work, "start-migrate")
    copy_data(base, d)
    with open(os.path.join(d, "Tavro", "db", "migrate", "version", "999_crash_test_rebuild.sql"), "w", encoding="utf-8") as f:
        f.write("-- written by the crash test: a long migration that touches existing rows\n"
                "CREATE TABLE crash_fill (id INTEGER PRIMARY KEY, payload TEXT);\n"
                "INSERT INTO crash_fill (payload) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %d)\n"
                "  SELECT printf('%%08d-%%d', i, i * 7919 %% 1000003) FROM n;\n"
                "CREATE INDEX idx_crash_fill_payload ON crash_fill (payload);\n"
                "UPDATE tavro_salary SET staff_class = 'migrated;' || id;\n"
                "ALTER TABLE tavro_salarystd ADD COLUMN crash_note TEXT;\n" % max(rows * 40, 20000))
    starts["migration"] = d
    # the first start on a new database: the schema and its lookup rows, the register
    d = os.path.join(work, "start-new")
    run_cli(cli, d, ["install-scripts", migrate])
    starts["new-database"] = d

    ops = {
        "import-staff": ["import-staff", files["staff"], "--project", str(PROJECT), "--replace", "--match", "position", "--place"],
        "place": ["place", "--project", str(PROJECT)],
        "calc-std": ["calc-std", "--project", str(PROJECT)],
        "import-std": ["import-std", files["std"], "--project", str(PROJECT)],
        "match": ["match", "--mode", "position", "--project", str(PROJECT)],
        "calc-std-options": ["calc-std", "--project", str(PROJECT), "--ratio", "1.1", "--round-type", "up"],
        "migration": ["init"],
        "new-database": ["init"],
    }
    return starts, ops


# ---- the trials ----------------------------------------------------------------------------------

def mixed_tables(state, before, after):
    return sorted(t for t in set(state) | set(before) | set(after)
                  if state.get(t) != before.get(t) and state.get(t) != after.get(t))


def which_state(state, before, after):
    if state == after:
        return "after"
    if state == before:
        return "before"
    return None


def statement_count(data):
    """How many statements the run logged (every statement run through RunSQL is logged first)."""
    logs = os.path.join(data, "Tavro", "logs")
    n = 0
    for name in os.listdir(logs) if os.path.isdir(logs) else []:
        with open(os.path.join(logs, name), "rb") as f:
            n += f.read().count(b"SQL=")
    return n


def wait_for_statement(proc, data, k):
    """Returns once the k-th statement has been logged (it is about to run) or the process ended."""
    logs = os.path.join(data, "Tavro", "logs")
    seen, carry, handle = 0, b"", None
    while proc.poll() is None:
        if handle is None:
            names = os.listdir(logs) if os.path.isdir(logs) else []
            if names:
                handle = open(os.path.join(logs, sorted(names)[0]), "rb")
        if handle is not None:
            chunk = handle.read()
            if chunk:
                # a marker cut in two by the read is counted once, with the carried bytes
                text = carry + chunk
                seen += text.count(b"SQL=")
                carry = text[-3:]
                if seen >= k:
                    break
        time.sleep(0.0002)
    if handle is not None:
        handle.close()


def run_op(name, start, args, cli, work, trials, rnd, verbose):
    failures = []
    before = snapshot(start)
    done = os.path.join(work, "done-" + name)
    copy_data(start, done)
    t0 = time.monotonic()
    p = run_cli(cli, done, args, check=False)
    duration = time.monotonic() - t0
    if p.returncode != 0:
        failures.append("%s: the uninterrupted run failed (%d): %s" % (name, p.returncode, p.stderr.decode(errors="replace")))
        return failures, {}
    after = snapshot(done)
    if after == before:
        failures.append("%s: the operation changed nothing, the test proves nothing" % name)
        return failures, {}
    statements = statement_count(done)
    seen = {"before": 0, "after": 0, "finished": 0}
    trial_dir = os.path.join(work, "trial-" + name)
    env = dict(os.environ, LC_ALL="C.UTF-8")
    for n in range(trials):
        copy_data(start, trial_dir)
        # every other kill lands just after a random statement was logged, the rest at a random time
        by_statement = statements > 0 and n % 2 == 0
        k = rnd.randint(1, statements) if by_statement else 0
        delay = 0 if by_statement else rnd.uniform(0, duration * 1.05)
        proc = subprocess.Popen([cli, "--data-dir", trial_dir] + args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        if by_statement:
            wait_for_statement(proc, trial_dir, k)
        else:
            time.sleep(delay)
        finished = proc.poll() is not None
        if not finished:
            proc.send_signal(signal.SIGKILL)
        proc.wait()
        where = "statement %d of %d" % (k, statements) if by_statement else "%.3f s" % delay
        if finished:
            seen["finished"] += 1
        check = integrity(trial_dir)
        if check != "ok":
            failures.append("%s trial %d (kill at %s): integrity_check: %s" % (name, n, where, check))
            shutil.copytree(trial_dir, os.path.join(work, "failed-%s-%d" % (name, n)))
            continue
        state = snapshot(trial_dir)
        found = which_state(state, before, after)
        if found is None:
            failures.append("%s trial %d (kill at %s): a mixture of before and after in %s"
                            % (name, n, where, ", ".join(mixed_tables(state, before, after))))
            shutil.copytree(trial_dir, os.path.join(work, "failed-%s-%d" % (name, n)))
            continue
        seen[found] += 1
        # the next start must come up on what the kill left; a migration or a new database is finished then
        restart = run_cli(cli, trial_dir, ["init"], check=False)
        again = snapshot(trial_dir)
        expected = after if name in ("migration", "new-database") else state
        if restart.returncode != 0 or again != expected:
            failures.append("%s trial %d (kill at %s, state %s): the next start %s"
                            % (name, n, where, found,
                               "failed: " + restart.stderr.decode(errors="replace") if restart.returncode != 0
                               else "changed the data in " + ", ".join(mixed_tables(again, expected, expected))))
        if verbose:
            print("  %s trial %d: kill at %s -> %s" % (name, n, where, found), flush=True)
    seen["duration"] = duration
    seen["statements"] = statements
    return failures, seen


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--cli", required=True)
    ap.add_argument("--migrate", required=True, help="the delivered db/migrate folder")
    ap.add_argument("--trials", type=int, default=50, help="kills per operation")
    ap.add_argument("--rows", type=int, default=20000, help="staff rows of the imported file")
    ap.add_argument("--ops", default="import-staff,place,calc-std,import-std,migration,new-database,match,calc-std-options")
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--work", default=None, help="keep the data folders here (default: a temporary folder)")
    ap.add_argument("--verbose", action="store_true")
    a = ap.parse_args()
    seed = a.seed if a.seed is not None else random.randrange(1 << 30)
    rnd = random.Random(seed)
    cli = os.path.abspath(a.cli)
    work = a.work or tempfile.mkdtemp(prefix="tavro-crash-")
    os.makedirs(work, exist_ok=True)
    print("crash consistency: seed %d, %d kills per operation, %d staff rows, work %s" % (seed, a.trials, a.rows, work), flush=True)
    starts, ops = prepare(cli, os.path.abspath(a.migrate), work, a.rows)
    failures = []
    for name in a.ops.split(","):
        f, seen = run_op(name, starts[name], ops[name], cli, work, a.trials, rnd, a.verbose)
        failures += f
        if seen:
            print("  %-16s run %.2f s, %d statements; %d kills: %d before, %d after (%d finished before the kill)%s"
                  % (name, seen["duration"], seen["statements"], a.trials, seen["before"], seen["after"], seen["finished"],
                     "" if not f else ", %d FAILED" % len(f)), flush=True)
    for f in failures:
        print("FAIL " + f, flush=True)
    if not failures and not a.work:
        shutil.rmtree(work, ignore_errors=True)
    print("crash consistency: %s" % ("all trials held" if not failures else "%d failures (data kept in %s)" % (len(failures), work)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
