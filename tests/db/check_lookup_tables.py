#!/usr/bin/env python3
"""Checks the lookup content that db/migrate/schema.sql delivers.

Usage: check_lookup_tables.py <path to db/migrate>

Builds an in-memory database from schema.sql and checks that the evaluation
tables are complete and monotone, that the size levels and grade bands are
ordered as the program reads them, that scoring a position with the program's
rule lands the lowest and highest profiles at the ends of the grade range, and
that the migrations leave an upgraded database with the same schema as a new
one.  Finally every table check is run once more on a deliberately broken copy
and must report it.  Prints "N passed, M failed"; exits non-zero on a failure.
"""

import math
import os
import random
import sqlite3
import subprocess
import sys

# Rating scales of the evaluation grid.
SCALES = {
    "impact": 5, "contribution": 5,
    "communication": 5, "frame": 4,
    "innovation": 6, "complexity": 4,
    "knowledge": 8, "team": 3, "breadth": 3,
    "fatalness": 3, "environment": 3,
}
SIZE_LEVELS = 20
FIRST_GRADE, LAST_GRADE = 40, 87

# data_type -> (key columns, value column, scales of the keys); the scales of
# '影响' come from the conversion table and the size levels.
POINT_TABLES = {
    "影响分数转换": (("data_1", "data_2"), "data_3", ("impact", "contribution")),
    "沟通": (("data_1", "data_2"), "data_3", ("communication", "frame")),
    "创新": (("data_1", "data_2"), "data_3", ("innovation", "complexity")),
    "知识": (("data_1", "data_2", "data_3"), "data_4", ("knowledge", "team", "breadth")),
    "危险": (("data_1", "data_2"), "data_3", ("fatalness", "environment")),
    "影响": (("data_1", "data_2"), "data_3", None),
}
ALL_TYPES = set(POINT_TABLES) | {"机构类别", "机构规模", "分数职级转换"}

RULES = {1: "就近向上靠档", 2: "就近靠档", 3: "就近向下靠档"}

INDEXES = {
    ("tavro_base_data", ("data_type", "data_1", "data_2", "data_3")),
    ("tavro_depts", ("project_id", "dept_name")),
    ("tavro_positions", ("dept_id", "pos_name")),
    ("tavro_positions", ("pos_name", "dept_id")),
    ("tavro_salary", ("project_id", "id")),
    ("tavro_salarystd", ("project_id", "sal_grade", "sal_level")),
}


# ---------------------------------------------------------------- scripts

def read_script(path):
    with open(path, encoding="utf-8-sig") as f:
        return f.read()


def split_sql(text):
    """Splits a script the way the application does: single-quoted strings,
    '--' and /* */ comments (a block comment leaves nothing in its place)."""
    stmts, cur, in_str, i, n = [], [], False, 0, len(text)
    ctrl = "".join(chr(c) for c in range(33))

    def flush():
        s = "".join(cur).strip(ctrl)
        if s:
            stmts.append(s)
        cur.clear()

    while i < n:
        ch = text[i]
        if not in_str and text.startswith("--", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif not in_str and text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
        elif ch == "'":
            cur.append(ch)
            if in_str and i + 1 < n and text[i + 1] == "'":
                cur.append("'")
                i += 2
                continue
            in_str = not in_str
            i += 1
        elif ch == ";" and not in_str:
            flush()
            i += 1
        else:
            cur.append(ch)
            i += 1
    flush()
    return stmts


def run_split(conn, text, skip=lambda s: False):
    """Runs a script statement by statement in one transaction, as the program does."""
    conn.isolation_level = None
    conn.execute("BEGIN")
    for stmt in split_sql(text):
        if not skip(stmt):
            conn.execute(stmt)
    conn.execute("COMMIT")


def fresh_db(schema_text):
    conn = sqlite3.connect(":memory:")
    conn.executescript(schema_text)
    return conn


def master(conn):
    return sorted(conn.execute("SELECT type, name, tbl_name, sql FROM sqlite_master"))


# ---------------------------------------------------------------- scoring

def lo_key(r):
    return int(math.floor(r))


def hi_key(r):
    return int(r + 0.5)


class Scorer:
    """Scores a position the way the evaluation does: each group looks up the
    rows of the lower and of the upper keys and takes their mean."""

    def __init__(self, conn):
        self.conn = conn
        self.bands = list(conn.execute(
            "SELECT data_1, data_2 FROM tavro_base_data "
            "WHERE data_type='分数职级转换' ORDER BY data_1"))

    def value(self, col, data_type, keys):
        where = " AND ".join("data_%d=%d" % (n, k) for n, k in enumerate(keys, start=1))
        row = self.conn.execute("SELECT %s FROM tavro_base_data WHERE data_type='%s' AND %s"
                                % (col, data_type, where)).fetchone()
        return None if row is None else row[0]

    def pair(self, data_type, col, ratings):
        lo = self.value(col, data_type, [lo_key(r) for r in ratings])
        hi = self.value(col, data_type, [hi_key(r) for r in ratings])
        if lo is None or hi is None:
            raise LookupError("%s has no row for %s" % (data_type, ratings))
        return (lo + hi) / 2

    def score(self, p, size):
        """Returns (total, grade, points by group)."""
        s_lo = self.value("data_3", "影响分数转换",
                          [lo_key(p["impact"]), lo_key(p["contribution"])]) or 0
        s_hi = self.value("data_3", "影响分数转换",
                          [hi_key(p["impact"]), hi_key(p["contribution"])]) or 0
        m = (s_lo + s_hi) / 2
        parts = {}
        p_lo = self.value("data_3", "影响", [lo_key(m), size])
        p_hi = self.value("data_3", "影响", [hi_key(m), size])
        if p_lo is None or p_hi is None:
            raise LookupError("影响 has no row for score %s, size %d" % (m, size))
        parts["impact"] = (p_lo + p_hi) / 2
        parts["communication"] = self.pair("沟通", "data_3", [p["communication"], p["frame"]])
        parts["innovation"] = self.pair("创新", "data_3", [p["innovation"], p["complexity"]])
        parts["knowledge"] = self.pair("知识", "data_4",
                                       [p["knowledge"], p["team"], p["breadth"]])
        if int(p["fatalness"]) != 0 and int(p["environment"]) != 0:
            parts["risk"] = self.pair("危险", "data_3", [p["fatalness"], p["environment"]])
        else:
            parts["risk"] = 0
        total = int(sum(parts.values()))
        grade = next((g for top, g in self.bands if top >= total), LAST_GRADE)
        return total, grade, parts


def profile(value):
    return {name: (value(name) if callable(value) else value) for name in SCALES}


MIN_PROFILE = profile(1)
MAX_PROFILE = profile(lambda name: SCALES[name])


# ---------------------------------------------------------------- table checks
# Each check returns a list of problems; an empty list means it passed.

def rows_of(conn, data_type, cols):
    return list(conn.execute("SELECT %s FROM tavro_base_data WHERE data_type=? ORDER BY id"
                             % ", ".join(cols), (data_type,)))


def impact_scores(conn):
    vals = [r[0] for r in conn.execute("SELECT data_3 FROM tavro_base_data "
                                       "WHERE data_type='影响分数转换' AND data_3 IS NOT NULL")]
    return range(min(vals), max(vals) + 1) if vals else range(0)


def expected_keys(conn, data_type):
    keys, _, scales = POINT_TABLES[data_type]
    if scales is None:
        ranges = [impact_scores(conn), range(1, SIZE_LEVELS + 1)]
    else:
        ranges = [range(1, SCALES[s] + 1) for s in scales]
    combos = [()]
    for r in ranges:
        combos = [c + (k,) for c in combos for k in r]
    return set(combos)


def check_key_sets(conn):
    problems = []
    types = {t for (t,) in conn.execute("SELECT DISTINCT data_type FROM tavro_base_data")}
    if types != ALL_TYPES:
        problems.append("data_types %s, expected %s" % (sorted(types), sorted(ALL_TYPES)))
    for data_type, (keys, value, _) in POINT_TABLES.items():
        rows = rows_of(conn, data_type, keys + (value, "typeof(%s)" % value))
        seen = {}
        for r in rows:
            seen[r[:len(keys)]] = seen.get(r[:len(keys)], 0) + 1
            if r[-1] != "integer":
                problems.append("%s %s: value %r is not a whole number"
                                % (data_type, r[:len(keys)], r[-2]))
        want = expected_keys(conn, data_type)
        missing = sorted(want - set(seen))
        extra = sorted(set(seen) - want)
        dups = sorted(k for k, n in seen.items() if n > 1)
        if not want:
            problems.append("%s: no keys to expect" % data_type)
        for label, keys_found in (("missing", missing), ("unexpected", extra),
                                  ("duplicated", dups)):
            if keys_found:
                problems.append("%s: %d %s keys, e.g. %s"
                                % (data_type, len(keys_found), label, keys_found[:5]))
    return problems


def check_monotone(conn):
    problems = []
    for data_type, (keys, value, _) in POINT_TABLES.items():
        strict = data_type != "影响分数转换"
        table = {r[:-1]: r[-1] for r in rows_of(conn, data_type, keys + (value,))}
        for key, v in table.items():
            for axis in range(len(keys)):
                nxt = key[:axis] + (key[axis] + 1,) + key[axis + 1:]
                if nxt not in table or v is None or table[nxt] is None:
                    continue
                if table[nxt] < v or (strict and table[nxt] == v):
                    problems.append("%s: %s=%s but %s=%s"
                                    % (data_type, key, v, nxt, table[nxt]))
    return problems


def check_size_levels(conn):
    problems = []
    rows = rows_of(conn, "机构规模", ("data_1", "data_3", "data_5"))
    # The program reads the rows without an ordering clause; through the key index
    # or through the table the order must be the same.
    read = [tuple(r) for r in conn.execute(
        "SELECT data_1, data_3, data_5 FROM tavro_base_data WHERE data_type='机构规模'")]
    if read != [tuple(r) for r in rows]:
        problems.append("rows read without ORDER BY differ from id order")
    if [r[0] for r in rows] != list(range(1, SIZE_LEVELS + 1)):
        problems.append("levels in table order are %s" % [r[0] for r in rows])
    if not rows or rows[-1][1:] != (0, 0):
        problems.append("last row is not unbounded: %s" % (rows[-1:],))
    bounded = rows[:-1]
    for col, name in ((1, "amount"), (2, "staff")):
        bounds = [r[col] for r in bounded]
        if any(b is None or b <= 0 for b in bounds):
            problems.append("%s bound missing or 0 before the last row: %s" % (name, bounds))
        elif any(b >= c for b, c in zip(bounds, bounds[1:])):
            problems.append("%s bounds not strictly ascending: %s" % (name, bounds))
    return problems


def check_classes(conn):
    problems = []
    rows = rows_of(conn, "机构类别",
                   ("data_2", "data_1", "data_class_1", "data_class_2", "data_source"))
    if [r[0] for r in rows] != list(range(1, len(rows) + 1)) or len(rows) < 2:
        problems.append("class keys are %s, expected 1..n" % [r[0] for r in rows])
    for key, mult, measure, name, source in rows:
        if source != "mercer":
            problems.append("class %s has data_source %r, the class list would hide it"
                            % (key, source))
        if not isinstance(mult, int) or mult < 1:
            problems.append("class %s has multiplier %r" % (key, mult))
        if not measure or not name:
            problems.append("class %s lacks its name or measure" % key)
    if len({r[3] for r in rows}) != len(rows):
        problems.append("class names repeat")
    return problems


def check_grade_bands(conn):
    rows = list(conn.execute("SELECT data_1, data_2 FROM tavro_base_data "
                             "WHERE data_type='分数职级转换' ORDER BY data_1, id"))
    problems = []
    if [r[1] for r in rows] != list(range(FIRST_GRADE, LAST_GRADE + 1)):
        problems.append("grades by ascending total are %s" % [r[1] for r in rows])
    tops = [r[0] for r in rows]
    if any(not isinstance(t, int) for t in tops):
        problems.append("band tops not whole: %s" % tops)
    elif any(a >= b for a, b in zip(tops, tops[1:])):
        problems.append("band tops not strictly ascending: %s" % tops)
    return problems


def check_impact_coverage(conn):
    """Every impact/contribution pair on the half-point scale, in every organisation
    size, must find both '影响' rows of the averaged score."""
    problems = []
    scorer = Scorer(conn)
    halves = lambda top: [k / 2 for k in range(2, 2 * top + 1)]
    for i in halves(SCALES["impact"]):
        for c in halves(SCALES["contribution"]):
            s_lo = scorer.value("data_3", "影响分数转换", [lo_key(i), lo_key(c)])
            s_hi = scorer.value("data_3", "影响分数转换", [hi_key(i), hi_key(c)])
            if s_lo is None or s_hi is None:
                problems.append("no conversion for impact %s, contribution %s" % (i, c))
                continue
            m = (s_lo + s_hi) / 2
            for size in range(1, SIZE_LEVELS + 1):
                for key in {lo_key(m), hi_key(m)}:
                    if scorer.value("data_3", "影响", [key, size]) is None:
                        problems.append("impact %s, contribution %s: no 影响 row (%d, %d)"
                                        % (i, c, key, size))
    return problems


def check_rules(conn):
    rows = list(conn.execute("SELECT id, calc_name, calc_description FROM tavro_calc_rule "
                             "ORDER BY id"))
    problems = []
    if {r[0]: r[1] for r in rows} != RULES:
        problems.append("rules are %s" % [(r[0], r[1]) for r in rows])
    for rid, _, desc in rows:
        if not desc or not desc.strip():
            problems.append("rule %s has no description" % rid)
    return problems


def check_industries(conn):
    problems = []
    standards = dict(conn.execute("SELECT id, name FROM tavro_indus_cls"))
    if len(standards) < 2:
        problems.append("only %d classification standards" % len(standards))
    by_std = {}
    for iid, name, cls in conn.execute(
            "SELECT id, industry_name, indus_cls_id FROM tavro_industries ORDER BY id"):
        if cls not in standards:
            problems.append("industry %s (%s) refers to missing standard %r" % (iid, name, cls))
        if not name:
            problems.append("industry %s has no name" % iid)
        by_std.setdefault(cls, []).append(name)
    for sid, sname in standards.items():
        names = by_std.get(sid, [])
        if not names:
            problems.append("standard %s (%s) has no industries" % (sid, sname))
        if len(set(names)) != len(names):
            problems.append("standard %s lists an industry twice" % sid)
        if "4754" in (sname or "") and (len(names) != 20 or names[0] != "农、林、牧、渔业"
                                        or names[-1] != "国际组织"):
            problems.append("GB/T 4754 standard does not list sections A-T in order: %s"
                            % names)
    return problems


def check_extreme_profiles(conn, show=False):
    scorer = Scorer(conn)
    problems = []
    top_band = scorer.bands[-1][0] if scorer.bands else 0
    no_risk = dict(MIN_PROFILE, fatalness=0)
    for label, p, size, grades in (("all ratings 1, size 1", MIN_PROFILE, 1, (40, 41)),
                                   ("all ratings 1 without risk, size 1", no_risk, 1, (40, 41)),
                                   ("all top ratings, size 20", MAX_PROFILE, SIZE_LEVELS,
                                    (86, 87))):
        try:
            total, grade, _ = scorer.score(p, size)
        except LookupError as e:
            problems.append("%s: %s" % (label, e))
            continue
        if show:
            print("     %s: total %d, grade %d" % (label, total, grade))
        if grade not in grades:
            problems.append("%s: grade %d, expected %s" % (label, grade, grades))
        if total > top_band:
            problems.append("%s: total %d beyond the top band %d" % (label, total, top_band))
    return problems


def check_weights(conn):
    """Knowledge and impact outweigh communication and innovation; risk weighs least."""
    scorer = Scorer(conn)
    mid = {"impact": 3, "contribution": 3, "communication": 3, "frame": 2, "innovation": 3,
           "complexity": 2, "knowledge": 4, "team": 2, "breadth": 2, "fatalness": 2,
           "environment": 2}
    problems = []
    for label, p, size in (("lowest", MIN_PROFILE, 1), ("middle", mid, 10),
                           ("highest", MAX_PROFILE, SIZE_LEVELS)):
        try:
            _, _, parts = scorer.score(p, size)
        except LookupError as e:
            problems.append("%s profile: %s" % (label, e))
            continue
        for heavy in ("impact", "knowledge"):
            for light in ("communication", "innovation", "risk"):
                if parts[heavy] <= parts[light]:
                    problems.append("%s profile: %s %s <= %s %s"
                                    % (label, heavy, parts[heavy], light, parts[light]))
        if parts["risk"] >= min(v for k, v in parts.items() if k != "risk"):
            problems.append("%s profile: risk is not the smallest group: %s" % (label, parts))
    return problems


def check_scoring_monotone(conn):
    """Raising any one rating by half a point, or the size level by one, never lowers
    the total or the grade; every in-scale profile finds all its rows."""
    scorer = Scorer(conn)
    rng = random.Random(47542017)
    problems = []
    for _ in range(150):
        p = {name: rng.randint(2, 2 * top) / 2 for name, top in SCALES.items()}
        if rng.random() < 0.3:
            p["fatalness"] = 0
        size = rng.randint(1, SIZE_LEVELS)
        try:
            base = scorer.score(p, size)
            steps = [(name, dict(p, **{name: p[name] + 0.5}), size)
                     for name in SCALES if 0 < p[name] + 0.5 <= SCALES[name]]
            if p["fatalness"] == 0:
                steps.append(("fatalness from 0", dict(p, fatalness=1), size))
            if size < SIZE_LEVELS:
                steps.append(("size", p, size + 1))
            for name, q, qsize in steps:
                higher = scorer.score(q, qsize)
                if higher[0] < base[0] or higher[1] < base[1]:
                    problems.append("raising %s of %s (size %d): total/grade %s -> %s"
                                    % (name, p, size, base[:2], higher[:2]))
        except LookupError as e:
            problems.append("%s (size %d): %s" % (p, size, e))
    return problems


TABLE_CHECKS = [
    ("every key combination exists exactly once, values whole", check_key_sets),
    ("point tables monotone along every key", check_monotone),
    ("size levels ascending in table order, last unbounded", check_size_levels),
    ("organisation classes keyed 1..n and offered in the class list", check_classes),
    ("grade bands strictly ascending over grades 40-87", check_grade_bands),
    ("impact conversion only yields scores the 影响 table has", check_impact_coverage),
    ("the three placement rules", check_rules),
    ("industries refer to existing standards", check_industries),
    ("lowest and highest profiles land at grades 40 and 87", check_extreme_profiles),
    ("knowledge and impact weigh most, risk least", check_weights),
    ("scoring monotone in every single rating", check_scoring_monotone),
]

# A broken copy of the tables that each check must notice.
BREAKAGES = {
    check_key_sets: "DELETE FROM tavro_base_data WHERE data_type='知识' "
                    "AND data_1=5 AND data_2=2 AND data_3=3",
    check_monotone: "UPDATE tavro_base_data SET data_3=data_3-20 WHERE data_type='创新' "
                    "AND data_1=4 AND data_2=2",
    check_size_levels: "UPDATE tavro_base_data SET data_5=(SELECT data_5 FROM tavro_base_data "
                       "WHERE data_type='机构规模' AND data_1=8) "
                       "WHERE data_type='机构规模' AND data_1=9",
    check_classes: "UPDATE tavro_base_data SET data_source='tavro' "
                   "WHERE data_type='机构类别' AND data_2=2",
    check_grade_bands: "DELETE FROM tavro_base_data WHERE data_type='分数职级转换' AND data_2=63",
    check_impact_coverage: "UPDATE tavro_base_data SET data_3=data_3+1 "
                           "WHERE data_type='影响分数转换' AND data_1=5 AND data_2=5",
    check_rules: "UPDATE tavro_calc_rule SET calc_name='就近靠档' WHERE id=3",
    check_industries: "UPDATE tavro_industries SET indus_cls_id=99 WHERE id=5",
    check_extreme_profiles: "UPDATE tavro_base_data SET data_4=data_4*2 WHERE data_type='知识'",
    check_weights: "UPDATE tavro_base_data SET data_3=data_3*20 WHERE data_type='危险'",
    check_scoring_monotone: "UPDATE tavro_base_data SET data_4=1 "
                            "WHERE data_type='知识' AND data_1=6",
}


# ---------------------------------------------------------------- script checks

def check_program_split(schema_text, conn):
    """The program splits the script itself and runs statement by statement; that must
    build the same database as SQLite's own script runner."""
    other = sqlite3.connect(":memory:")
    run_split(other, schema_text)
    if list(other.iterdump()) != list(conn.iterdump()):
        return ["statement-by-statement build differs from executescript"]
    return []


def check_generator(migrate_dir, schema_text):
    gen = os.path.join(migrate_dir, os.pardir, "tools", "gen_lookup.py")
    if not os.path.exists(gen):
        return ["generator %s not found" % gen]
    out = subprocess.run([sys.executable, gen], capture_output=True, text=True,
                         encoding="utf-8")
    if out.returncode != 0:
        return ["generator failed: %s" % out.stderr.strip()]
    begin = schema_text.find("-- BEGIN LOOKUP CONTENT")
    end = schema_text.find("-- END LOOKUP CONTENT")
    if begin < 0 or end < 0:
        return ["schema.sql has no BEGIN/END LOOKUP CONTENT markers"]
    end = schema_text.index("\n", end) + 1
    if schema_text[begin:end] != out.stdout:
        return ["the lookup block of schema.sql differs from the generator output "
                "(regenerate it with gen_lookup.py --write)"]
    return []


def check_migrations(migrate_dir, schema_text, conn):
    """Every script in version/ holds only CREATE INDEX IF NOT EXISTS, changes nothing in a new
    database (schema.sql ends with the same indexes) and, run in version order over an older
    database without the indexes, brings it to the schema of a new one."""
    problems = []
    vdir = os.path.join(migrate_dir, "version")
    names = sorted(n for n in os.listdir(vdir) if n[:3].isdigit() and n[3:4] == "_" and n.endswith(".sql"))
    versions = [n[:3] for n in names]
    if not names or names[0][:4] != "001_":
        return ["expected version/001_*.sql first, found %s" % names]
    if len(set(versions)) != len(versions):
        problems.append("two scripts share a version number: %s" % names)
    texts = [read_script(os.path.join(vdir, n)) for n in names]
    for name, text in zip(names, texts):
        stmts = split_sql(text)
        if not stmts or not all(s.upper().startswith("CREATE INDEX IF NOT EXISTS") for s in stmts):
            problems.append("%s should hold only CREATE INDEX IF NOT EXISTS: %s" % (name, stmts))
    before = master(conn)
    for name, text in zip(names, texts):
        for attempt in (1, 2):
            try:
                run_split(conn, text)
            except sqlite3.Error as e:
                problems.append("%s failed on run %d over a new database: %s" % (name, attempt, e))
        if master(conn) != before:
            problems.append("%s changes a new database: schema.sql lacks some of its indexes" % name)
    # An older database without the indexes, upgraded by every script, ends like a new one.
    old = sqlite3.connect(":memory:")
    run_split(old, schema_text, skip=lambda s: s.upper().startswith("CREATE INDEX"))
    for text in texts:
        run_split(old, text)
    if master(old) != before:
        problems.append("upgraded database differs from a new one")
    have = set()
    for table, name in conn.execute("SELECT tbl_name, name FROM sqlite_master "
                                    "WHERE type='index' AND sql IS NOT NULL"):
        cols = tuple(r[2] for r in conn.execute("PRAGMA index_info('%s')" % name))
        have.add((table, cols))
    if INDEXES - have:
        problems.append("indexes missing: %s" % sorted(INDEXES - have))
    return problems


def caught_breakage(schema_text, check):
    broken = fresh_db(schema_text)
    broken.execute(BREAKAGES[check])
    broken.commit()
    return [] if check(broken) else ["a broken table passed: %s" % BREAKAGES[check]]


# ---------------------------------------------------------------- main

class Report:
    def __init__(self):
        self.passed = self.failed = 0

    def record(self, name, problems):
        if problems:
            self.failed += 1
            print("FAIL %s" % name)
            for p in problems[:10]:
                print("       %s" % p)
            if len(problems) > 10:
                print("       ... %d more" % (len(problems) - 10))
        else:
            self.passed += 1
            print("ok   %s" % name)

    def run(self, name, check, *args, **kwargs):
        try:
            problems = check(*args, **kwargs)
        except Exception as e:  # a crashing check is a failed check, and the run goes on
            problems = ["%s: %s" % (type(e).__name__, e)]
        self.record(name, problems)

    def finish(self):
        print("%d passed, %d failed" % (self.passed, self.failed))
        return 1 if self.failed else 0


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    migrate_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        here, os.pardir, os.pardir, "db", "migrate")
    report = Report()
    try:
        schema_text = read_script(os.path.join(migrate_dir, "schema.sql"))
        conn = fresh_db(schema_text)
    except (OSError, sqlite3.Error) as e:
        report.record("schema.sql runs", [str(e)])
        return report.finish()
    report.record("schema.sql runs", [])

    for name, check in TABLE_CHECKS:
        if check is check_extreme_profiles:
            report.run(name, check, conn, show=True)
        else:
            report.run(name, check, conn)
    report.run("the program's script splitter builds the same database",
               check_program_split, schema_text, conn)
    report.run("lookup block matches db/tools/gen_lookup.py",
               check_generator, migrate_dir, schema_text)
    report.run("migrations run twice and end in the schema of a new database",
               check_migrations, migrate_dir, schema_text, conn)

    for name, check in TABLE_CHECKS:
        report.run("broken copy caught: %s" % name, caught_breakage, schema_text, check)
    return report.finish()


if __name__ == "__main__":
    sys.exit(main())
