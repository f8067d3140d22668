#!/usr/bin/env python3
"""Generates the lookup content of Tavro's database.

Prints the block of INSERT statements that fills tavro_base_data (organisation
classes, size levels and the point tables of the position evaluation),
tavro_indus_cls, tavro_industries and tavro_calc_rule.  The block sits in
db/migrate/schema.sql between the BEGIN/END LOOKUP CONTENT marker lines.

    python3 db/tools/gen_lookup.py                  print the block
    python3 db/tools/gen_lookup.py --write FILE     replace the block in FILE

Every table is built from the formulas below, so the tables stay complete and
monotone when a constant is tuned: change a constant here, regenerate, and run
tests/db/check_lookup_tables.py.  Standard library only.

The output must stay readable by the application's own script splitter: only
single-quoted strings, '--' comments, statements ended by ';', and no ';'
inside any string.
"""

import argparse
import math
import sys

BEGIN_MARKER = "-- BEGIN LOOKUP CONTENT"
END_MARKER = "-- END LOOKUP CONTENT"
PLACEHOLDER = "-- @@LOOKUP CONTENT@@"

OWN_SOURCE = "tavro"     # data_source of every row we designed ourselves
CLASS_SOURCE = "mercer"  # the class list of the evaluation window offers only these rows

# Rating scales of the evaluation grid.
IMPACT, CONTRIBUTION = 5, 5
COMMUNICATION, FRAME = 5, 4
INNOVATION, COMPLEXITY = 6, 4
KNOWLEDGE, TEAM, BREADTH = 8, 3, 3
RISK, ENVIRONMENT = 3, 3
SIZE_LEVELS = 20
FIRST_GRADE, LAST_GRADE = 40, 87

# Organisation classes: every class measure is brought onto one common scale,
# "revenue equivalent x 20", so that whole multipliers can also scale measures
# that are much larger than revenue (a bank's total assets count 1/20).
REVENUE_SCALE = 20
ORG_CLASSES = [
    # (class name, size measure, multiplier)
    ("工商企业", "年营业收入", 20),
    ("商业银行", "总资产", 1),
    ("保险公司", "年保费收入", 20),
    ("科研院所", "年度经费", 30),
    ("医疗机构", "年业务收入", 20),
    ("高等院校", "年度经费", 30),
    ("政府与公共事业单位", "年度预算", 40),
    ("社会组织与非营利机构", "年度支出", 30),
]

# Point tables: base points of the lowest cell times a growth factor per step
# of each key.  Knowledge and impact carry the most weight, risk the least.
IMPACT_BASE, IMPACT_SCORE_STEP, IMPACT_SIZE_STEP = 35, 1.18, 1.04
COMM_BASE, COMM_STEP, FRAME_STEP = 12, 1.6, 1.3
INNOV_BASE, INNOV_STEP, COMPLEXITY_STEP = 15, 1.55, 1.2
KNOW_BASE, KNOW_STEP, TEAM_STEP, BREADTH_STEP = 35, 1.35, 1.2, 1.15
RISK_BASE, RISK_STEP, ENV_STEP = 3, 5, 3

INDUSTRY_STANDARDS = [
    (1, "国民经济行业分类(GB/T 4754-2017)", [
        "农、林、牧、渔业",
        "采矿业",
        "制造业",
        "电力、热力、燃气及水生产和供应业",
        "建筑业",
        "批发和零售业",
        "交通运输、仓储和邮政业",
        "住宿和餐饮业",
        "信息传输、软件和信息技术服务业",
        "金融业",
        "房地产业",
        "租赁和商务服务业",
        "科学研究和技术服务业",
        "水利、环境和公共设施管理业",
        "居民服务、修理和其他服务业",
        "教育",
        "卫生和社会工作",
        "文化、体育和娱乐业",
        "公共管理、社会保障和社会组织",
        "国际组织",
    ]),
    (2, "薪酬调研简化行业分类", [
        "制造与工业",
        "金融",
        "互联网与信息技术",
        "房地产与建筑",
        "能源与公用事业",
        "消费品与零售",
        "医疗健康与生命科学",
        "专业服务",
        "政府与非营利",
        "其他",
    ]),
]

CALC_RULES = [
    (1, "就近向上靠档",
     "在员工所在职级的各档薪酬中，取不低于其现有薪酬的最低一档，现有薪酬高于最高档时取最高档。"),
    (2, "就近靠档",
     "在员工所在职级的各档薪酬中，取与其现有薪酬最接近的一档，距离相等时取较低一档。"),
    (3, "就近向下靠档",
     "在员工所在职级的各档薪酬中，取不高于其现有薪酬的最高一档，现有薪酬低于第一档时取第一档。"),
]


def half_up(x):
    """Rounds half up to a whole number; every table value is whole."""
    return int(math.floor(x + 0.5))


def two_digits(x):
    """Rounds to two significant digits, for readable size bounds."""
    exp = int(math.floor(math.log10(x))) - 1
    return half_up(x / 10 ** exp) * 10 ** exp


def impact_score(impact, contribution):
    return 2 * impact + contribution - 2


def impact_points(score, size):
    return half_up(IMPACT_BASE * IMPACT_SCORE_STEP ** (score - 1)
                   * IMPACT_SIZE_STEP ** (size - 1))


def comm_points(comm, frame):
    return half_up(COMM_BASE * COMM_STEP ** (comm - 1) * FRAME_STEP ** (frame - 1))


def innov_points(innov, complexity):
    return half_up(INNOV_BASE * INNOV_STEP ** (innov - 1)
                   * COMPLEXITY_STEP ** (complexity - 1))


def know_points(know, team, breadth):
    return half_up(KNOW_BASE * KNOW_STEP ** (know - 1) * TEAM_STEP ** (team - 1)
                   * BREADTH_STEP ** (breadth - 1))


def risk_points(risk, env):
    return RISK_BASE + RISK_STEP * (risk - 1) + ENV_STEP * (env - 1)


def revenue_bound(level):
    """Upper bound of a size level in millions of USD of revenue: four levels a decade."""
    return two_digits(10 ** ((level - 1) / 4))


def staff_bound(level):
    return two_digits(20 * 1.65 ** (level - 1))


def size_rows():
    rows = []
    for level in range(1, SIZE_LEVELS):
        rows.append((level, half_up(revenue_bound(level) * REVENUE_SCALE), staff_bound(level)))
    rows.append((SIZE_LEVELS, 0, 0))
    return rows


def scores():
    all_scores = [impact_score(i, c) for i in range(1, IMPACT + 1)
                  for c in range(1, CONTRIBUTION + 1)]
    return range(min(all_scores), max(all_scores) + 1)


def lowest_total():
    """Total of a position rated 1 everywhere (risk included) in the smallest organisation."""
    return (impact_points(impact_score(1, 1), 1) + comm_points(1, 1)
            + innov_points(1, 1) + know_points(1, 1, 1) + risk_points(1, 1))


def highest_total():
    """Total of a position rated at the top of every scale in the largest organisation."""
    return (impact_points(impact_score(IMPACT, CONTRIBUTION), SIZE_LEVELS)
            + comm_points(COMMUNICATION, FRAME) + innov_points(INNOVATION, COMPLEXITY)
            + know_points(KNOWLEDGE, TEAM, BREADTH) + risk_points(RISK, ENVIRONMENT))


def grade_bands():
    """Highest total of each grade: geometric bands, the lowest total in the middle
    of the first grade and the highest total in the middle of the last one."""
    low, high = lowest_total(), highest_total()
    ratio = (high / low) ** (1 / (LAST_GRADE - FIRST_GRADE))
    return [(half_up(low * ratio ** (g - FIRST_GRADE + 0.5)), g)
            for g in range(FIRST_GRADE, LAST_GRADE + 1)]


def sql_value(v):
    if v is None:
        return "NULL"
    if isinstance(v, str):
        if ";" in v or "'" in v:
            raise ValueError("string not safe for the script splitter: " + v)
        return "'" + v + "'"
    return str(int(v))


def insert(table, columns, rows):
    # OR REPLACE: the script may run again on an old database that lacks the register of applied
    # scripts; the delivered lookup rows then replace their earlier copies instead of failing.
    lines = ["INSERT OR REPLACE INTO %s (%s) VALUES" % (table, ", ".join(columns))]
    body = ["  (" + ", ".join(sql_value(v) for v in row) + ")" for row in rows]
    return "\n".join(lines + [",\n".join(body) + ";"])


def base_data(type_no, data_type, columns, rows, source=OWN_SOURCE):
    """Rows of one data_type, with ids type_no*1000+1 upward in the given order."""
    cols = ["id", "data_type"] + columns + ["data_source"]
    full = [(type_no * 1000 + n, data_type) + tuple(r) + (source,)
            for n, r in enumerate(rows, start=1)]
    return insert("tavro_base_data", cols, full)


def block():
    bands = grade_bands()
    out = [
        BEGIN_MARKER,
        "-- Generated by db/tools/gen_lookup.py: regenerate with",
        "--   python3 db/tools/gen_lookup.py --write db/migrate/schema.sql",
        "-- after changing a formula there, instead of editing rows here by hand.",
        "-- Values are rounded half up to whole points. tavro_base_data ids run in blocks",
        "-- of 1000 per data_type, in the order the rows are read.",
        "",
        "-- Organisation classes. The size measure (millions of USD) times data_1 gives the",
        "-- revenue equivalent x %d of the class, the common scale of the size bounds: revenue" % REVENUE_SCALE,
        "-- counts 20, the total assets of a bank 1 (about 5% of assets), budgets of public and",
        "-- non-profit bodies 30 to 40 since a budget carries no margin.",
        base_data(1, "机构类别", ["data_1", "data_2", "data_class_1", "data_class_2"],
                  [(mult, key, measure, name)
                   for key, (name, measure, mult) in enumerate(ORG_CLASSES, start=1)],
                  source=CLASS_SOURCE),
        "",
        "-- Organisation size levels 1-19 with exclusive upper bounds, level 20 unbounded (0).",
        "-- data_3 = revenue bound x %d, the revenue bound being 10^((level-1)/4) million USD" % REVENUE_SCALE,
        "-- to two significant digits (1, 1.8, 3.2, 5.6, 10, ...). data_5 = 20 x 1.65^(level-1)",
        "-- employees to two significant digits. Ascending in id order: read in table order.",
        base_data(2, "机构规模", ["data_1", "data_3", "data_5"], size_rows()),
        "",
        "-- Impact score from impact rating (data_1) and contribution rating (data_2):",
        "-- data_3 = 2 x impact + contribution - 2, scores 1-13.",
        base_data(3, "影响分数转换", ["data_1", "data_2", "data_3"],
                  [(i, c, impact_score(i, c)) for i in range(1, IMPACT + 1)
                   for c in range(1, CONTRIBUTION + 1)]),
        "",
        "-- Impact points by impact score (data_1) and organisation size level (data_2):",
        "-- data_3 = %d x %s^(score-1) x %s^(size-1)." % (IMPACT_BASE, IMPACT_SCORE_STEP,
                                                           IMPACT_SIZE_STEP),
        base_data(4, "影响", ["data_1", "data_2", "data_3"],
                  [(s, z, impact_points(s, z)) for s in scores()
                   for z in range(1, SIZE_LEVELS + 1)]),
        "",
        "-- Communication points by communication (data_1) and frame (data_2):",
        "-- data_3 = %d x %s^(communication-1) x %s^(frame-1)." % (COMM_BASE, COMM_STEP, FRAME_STEP),
        base_data(5, "沟通", ["data_1", "data_2", "data_3"],
                  [(c, f, comm_points(c, f)) for c in range(1, COMMUNICATION + 1)
                   for f in range(1, FRAME + 1)]),
        "",
        "-- Innovation points by innovation (data_1) and complexity (data_2):",
        "-- data_3 = %d x %s^(innovation-1) x %s^(complexity-1)." % (INNOV_BASE, INNOV_STEP,
                                                                     COMPLEXITY_STEP),
        base_data(6, "创新", ["data_1", "data_2", "data_3"],
                  [(i, x, innov_points(i, x)) for i in range(1, INNOVATION + 1)
                   for x in range(1, COMPLEXITY + 1)]),
        "",
        "-- Knowledge points by knowledge (data_1), team (data_2) and breadth (data_3):",
        "-- data_4 = %d x %s^(knowledge-1) x %s^(team-1) x %s^(breadth-1)." % (
            KNOW_BASE, KNOW_STEP, TEAM_STEP, BREADTH_STEP),
        base_data(7, "知识", ["data_1", "data_2", "data_3", "data_4"],
                  [(k, t, b, know_points(k, t, b)) for k in range(1, KNOWLEDGE + 1)
                   for t in range(1, TEAM + 1) for b in range(1, BREADTH + 1)]),
        "",
        "-- Risk points by risk (data_1) and environment (data_2), deliberately small:",
        "-- data_3 = %d + %d x (risk-1) + %d x (environment-1)." % (RISK_BASE, RISK_STEP, ENV_STEP),
        base_data(8, "危险", ["data_1", "data_2", "data_3"],
                  [(r, e, risk_points(r, e)) for r in range(1, RISK + 1)
                   for e in range(1, ENVIRONMENT + 1)]),
        "",
        "-- Grades %d-%d: data_1 = highest total of the grade (inclusive). Geometric bands," % (
            FIRST_GRADE, LAST_GRADE),
        "-- data_1 = L x q^(grade-%d+0.5) with L = %d, the total of all ratings 1 in the" % (
            FIRST_GRADE, lowest_total()),
        "-- smallest organisation, and q = (H/L)^(1/%d) with H = %d, the total of all top" % (
            LAST_GRADE - FIRST_GRADE, highest_total()),
        "-- ratings in the largest one: L falls mid-band in grade %d and H in grade %d." % (
            FIRST_GRADE, LAST_GRADE),
        base_data(9, "分数职级转换", ["data_1", "data_2"], bands),
        "",
        "-- Industry classification standards and their industries, ids in listing order.",
        insert("tavro_indus_cls", ["id", "name"],
               [(cls_id, name) for cls_id, name, _ in INDUSTRY_STANDARDS]),
    ]
    industries, next_id = [], 1
    for cls_id, _, names in INDUSTRY_STANDARDS:
        for name in names:
            industries.append((next_id, name, cls_id))
            next_id += 1
    out += [
        insert("tavro_industries", ["id", "industry_name", "indus_cls_id"], industries),
        "",
        "-- Placement rules: the program knows ids 1 to 3.",
        insert("tavro_calc_rule", ["id", "calc_name", "calc_description"], CALC_RULES),
        END_MARKER,
    ]
    return "\n".join(out) + "\n"


def write_into(path, text):
    with open(path, encoding="utf-8") as f:
        content = f.read()
    if BEGIN_MARKER in content and END_MARKER in content:
        head, rest = content.split(BEGIN_MARKER, 1)
        _, tail = rest.split(END_MARKER, 1)
        tail = tail[1:] if tail.startswith("\n") else tail
        content = head + text + tail
    elif PLACEHOLDER in content:
        head, tail = content.split(PLACEHOLDER, 1)
        tail = tail[1:] if tail.startswith("\n") else tail
        content = head + text + tail
    else:
        sys.exit("%s holds neither the lookup markers nor the placeholder" % path)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(content)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--write", metavar="FILE",
                        help="replace the lookup block in FILE instead of printing it")
    args = parser.parse_args()
    text = block()
    if args.write:
        write_into(args.write, text)
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main()
