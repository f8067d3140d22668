#!/usr/bin/python3
"""Benchmark data at consultancy scale, always the same for the same arguments (fixed seed).

    gen_data.py OUT_DIR [--staff N ...] [--positions 5000] [--depts 500] [--cli build/tavro-cli]

Writes into OUT_DIR:
  positions.csv           departments and positions for tavro-cli import-positions: DEPTS Chinese
                          department names, POSITIONS positions with their eleven ratings and a
                          grade, every grade 40-87 present
  salary_std.csv          the salary standard for import-std: grades 40-87, 7 steps each
  staff_<N>_utf8.csv      the staff salary sheet (员工编号,员工姓名,所属部门,当前岗位,套档薪酬)
  staff_<N>_gbk.csv       the same sheet in GBK (code page 936)
  staff_<N>.xlsx          the same sheet as an Excel workbook: texts as shared strings, the
                          salaries as numbers shown "#,##0.00", the headings in row 1
  base/                   a data folder (tavro-cli --data-dir) with one project built through
                          tavro-cli: 7 steps, the positions imported, departments set, the
                          organisation size stored, the salary standard calculated and imported
                          and placement rule 2 chosen
Nothing is rewritten when OUT_DIR/manifest.txt already names the same arguments.
"""
import argparse
import os
import random
import shutil
import sqlite3
import subprocess
import sys

SEED = 20240315
GRADES = range(40, 88)
LEVELS = 7
# impact, contribution, communication, frame, innovation, complexity, knowledge, team, breadth,
# fatalness, environment: the delivered rating scales
SCALES = [(1, 5), (1, 5), (1, 5), (1, 4), (1, 6), (1, 4), (1, 8), (1, 3), (1, 3), (0, 3), (1, 3)]

REGIONS = ["集团总部", "北京分公司", "上海分公司", "广州分公司", "深圳分公司", "天津分公司", "重庆分公司", "成都分公司",
           "武汉分公司", "西安分公司", "南京分公司", "杭州分公司", "苏州分公司", "长沙分公司", "郑州分公司", "济南分公司",
           "青岛分公司", "沈阳分公司", "大连分公司", "哈尔滨分公司", "昆明分公司", "厦门分公司", "合肥分公司", "南昌分公司",
           "乌鲁木齐分公司"]
# function, the short form used in position names, and the roles of that function
FUNCTIONS = [
    ("财务部", "财务", ["会计", "出纳", "成本会计", "税务专员", "资金专员"]),
    ("人力资源部", "人力资源", ["招聘专员", "培训专员", "薪酬专员", "绩效专员", "员工关系专员"]),
    ("市场部", "市场", ["市场专员", "品牌专员", "市场分析师", "活动策划", "媒介专员"]),
    ("销售部", "销售", ["销售代表", "大客户经理", "销售助理", "渠道专员", "销售工程师"]),
    ("研发中心", "研发", ["软件工程师", "硬件工程师", "测试工程师", "算法工程师", "产品经理"]),
    ("生产部", "生产", ["生产计划员", "车间主任", "班组长", "操作工", "工艺员"]),
    ("采购部", "采购", ["采购专员", "供应商管理专员", "采购助理", "寻源工程师", "合同专员"]),
    ("质量管理部", "质量", ["质检员", "质量工程师", "体系专员", "计量员", "检验员"]),
    ("信息技术部", "信息技术", ["系统管理员", "网络工程师", "数据库管理员", "运维工程师", "信息安全专员"]),
    ("行政部", "行政", ["行政专员", "前台", "司机", "档案管理员", "后勤专员"]),
    ("法务部", "法务", ["法务专员", "合规专员", "合同管理员", "知识产权专员", "诉讼专员"]),
    ("审计部", "审计", ["内审专员", "审计师", "风控专员", "稽核员", "内控专员"]),
    ("客户服务部", "客服", ["客服专员", "客户经理", "投诉处理专员", "回访专员", "客服质检员"]),
    ("物流部", "物流", ["调度员", "配送员", "物流专员", "运输主管助理", "单证员"]),
    ("安全环保部", "安全环保", ["安全员", "环保专员", "消防专员", "职业健康专员", "安全工程师"]),
    ("战略发展部", "战略", ["战略分析师", "投资专员", "项目经理", "研究员", "企划专员"]),
    ("工程部", "工程", ["土建工程师", "电气工程师", "造价员", "施工员", "资料员"]),
    ("设备部", "设备", ["设备工程师", "维修工", "电工", "钳工", "设备管理员"]),
    ("仓储部", "仓储", ["仓管员", "叉车工", "理货员", "库存分析员", "收发员"]),
    ("党群工作部", "党群", ["宣传专员", "党务专员", "工会干事", "团委干事", "文秘"]),
]
# the leading positions of every department: name suffix, grade band above the staff roles
LEADS = [("总监", 16, 24), ("经理", 11, 18), ("副经理", 8, 14), ("主管", 5, 10), ("高级", 3, 7)]
SURNAMES = "王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘于蒋蔡余杜叶程苏魏吕丁任沈姚卢姜崔钟谭陆汪范金石廖贾夏韦付方白邹孟熊秦邱江尹薛闫段雷侯龙史陶黎贺顾毛郝龚邵万钱严覃武戴莫孔向汤"
COMPOUND = ["欧阳", "司马", "上官", "诸葛", "东方", "皇甫", "尉迟", "公孙"]
GIVEN = "伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂英华玉萍红建文辉力斌宇浩凯鹏飞宁波琳晶婷雪梅丹倩颖慧琪欣怡子涵梓轩思远博文嘉怡雨泽晨曦俊杰志强海燕春兰国庆建国卫东"
ETHNIC = ["阿依古丽·买买提", "迪丽娜尔·艾力", "古丽米拉·吐尔逊", "买买提·艾山", "扎西·多吉", "努尔兰·哈力克"]


def grade_mid(grade):
    """The centre step's amount of a grade: 6.5 % a grade from 2,600 at grade 40."""
    return 2600 * 1.065 ** (grade - 40)


def step_amounts(grade):
    mid = grade_mid(grade)
    return [round(mid * (1 + 0.06 * (k - 4)) / 10) * 10 for k in range(1, LEVELS + 1)]


def rating_for(rnd, low, high, t):
    """A rating on the scale, halves included, near the share t of the scale."""
    value = low + (high - low) * min(1.0, max(0.0, t + rnd.uniform(-0.12, 0.12)))
    return max(low, min(high, round(value * 2) / 2))


def build_org(rnd, positions, depts):
    """Departments (code, name) and positions (dept index, code, name, grade, ratings)."""
    dept_list = []
    for i in range(depts):
        region = REGIONS[i // len(FUNCTIONS) % len(REGIONS)]
        function = FUNCTIONS[i % len(FUNCTIONS)]
        suffix = "" if i < len(REGIONS) * len(FUNCTIONS) else str(i // (len(REGIONS) * len(FUNCTIONS)) + 1)
        dept_list.append(("D%04d" % (i + 1), region + function[0] + suffix, function))
    pos_list = []
    for p in range(positions):
        d = p % depts
        slot = p // depts
        code, name, function = dept_list[d]
        region_level = 0 if name.startswith("集团总部") else rnd.randint(-3, 0)
        if slot < len(LEADS):
            suffix, lo, hi = LEADS[slot]
            title = function[1] + suffix if suffix != "高级" else "高级" + function[2][slot % 5]
            grade = 40 + rnd.randint(lo, hi) + 20 + region_level
        else:
            k = slot - len(LEADS)
            title = function[2][k % 5] + ("" if k < 5 else "（%d）" % (k // 5 + 1))
            grade = 40 + rnd.randint(0, 20) + region_level + (3 if rnd.random() < 0.2 else 0)
        grade = max(40, min(87, grade))
        pos_list.append([d, "P%05d" % (p + 1), title, grade])
    # every grade of the range on at least one position, so the matrix has all 48 rows
    present = {p[3] for p in pos_list}
    for g in GRADES:
        if g not in present:
            rnd.choice(pos_list)[3] = g
    for p in pos_list:
        t = (p[3] - 40) / 47
        ratings = [rating_for(rnd, low, high, t) for low, high in SCALES]
        if rnd.random() < 0.8:  # most positions carry no risk pair
            ratings[9] = 0
        p.append(ratings)
    return dept_list, pos_list


def staff_name(rnd):
    r = rnd.random()
    if r < 0.004:
        return rnd.choice(ETHNIC)
    surname = rnd.choice(COMPOUND) if r < 0.02 else rnd.choice(SURNAMES)
    given = "".join(rnd.choice(GIVEN) for _ in range(1 if rnd.random() < 0.35 else 2))
    name = surname + given
    # sheets typed by hand: a stray blank at the ends or an ideographic space inside
    r = rnd.random()
    if r < 0.01:
        name = " " + name + "  "
    elif r < 0.02 and len(name) > 2:
        name = name[:1] + "\u3000" + name[1:]
    return name


def write_staff(out_dir, count, dept_list, pos_list):
    rnd = random.Random(SEED + count)
    # staff roles employ more people than the leading positions
    weights = [1 if int(p[1][1:]) <= len(dept_list) * len(LEADS) else 6 for p in pos_list]
    chosen = rnd.choices(range(len(pos_list)), weights=weights, k=count)
    lines = ["员工编号,员工姓名,所属部门,当前岗位,套档薪酬"]
    for i, p in enumerate(chosen, start=1):
        d, _, title, grade, _ = pos_list[p]
        salary = grade_mid(grade) * rnd.uniform(0.72, 1.3)
        salary = round(salary, 2) if rnd.random() < 0.3 else round(salary)
        lines.append("E%06d,%s,%s,%s,%s" % (i, staff_name(rnd), dept_list[d][1], title, ("%.2f" % salary) if isinstance(salary, float) else salary))
    text = "\r\n".join(lines) + "\r\n"
    with open(os.path.join(out_dir, "staff_%d_utf8.csv" % count), "w", encoding="utf-8", newline="") as f:
        f.write(text)
    with open(os.path.join(out_dir, "staff_%d_gbk.csv" % count), "w", encoding="gbk", newline="") as f:
        f.write(text)
    write_staff_xlsx(os.path.join(out_dir, "staff_%d.xlsx" % count), lines)


def write_staff_xlsx(path, lines):
    """The sheet as Excel saves it: shared strings for the texts, the salary column a number."""
    from xml.sax.saxutils import escape
    import zipfile
    shared, index = [], {}

    def sst(text):
        if text not in index:
            index[text] = len(shared)
            shared.append(text)
        return index[text]

    rows = []
    for r, line in enumerate(lines, start=1):
        cells = line.split(",")
        xml = ['<row r="%d">' % r]
        for c, value in enumerate(cells):
            ref = "%s%d" % ("ABCDE"[c], r)
            if c == 4 and r > 1:
                xml.append('<c r="%s" s="1"><v>%s</v></c>' % (ref, value))
            else:
                xml.append('<c r="%s" t="s"><v>%d</v></c>' % (ref, sst(value)))
        xml.append("</row>")
        rows.append("".join(xml))
    main = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
    rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
    pkg = "http://schemas.openxmlformats.org/package/2006/relationships"
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/></Types>')
        z.writestr("_rels/.rels", '<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s/officeDocument" Target="xl/workbook.xml"/></Relationships>' % (pkg, rel))
        z.writestr("xl/workbook.xml", '<workbook %s xmlns:r="%s"><sheets><sheet name="员工" sheetId="1" r:id="rId1"/></sheets></workbook>' % (main, rel))
        z.writestr("xl/_rels/workbook.xml.rels", '<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s/worksheet" Target="worksheets/sheet1.xml"/>'
                   '<Relationship Id="rId2" Type="%s/sharedStrings" Target="sharedStrings.xml"/>'
                   '<Relationship Id="rId3" Type="%s/styles" Target="styles.xml"/></Relationships>' % (pkg, rel, rel, rel))
        z.writestr("xl/styles.xml", '<styleSheet %s><cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="4" applyNumberFormat="1"/></cellXfs></styleSheet>' % main)
        z.writestr("xl/sharedStrings.xml", '<sst %s count="%d" uniqueCount="%d">%s</sst>' % (
            main, len(shared), len(shared), "".join('<si><t xml:space="preserve">%s</t></si>' % escape(t) for t in shared)))
        z.writestr("xl/worksheets/sheet1.xml", '<worksheet %s><sheetData>%s</sheetData></worksheet>' % (main, "".join(rows)))


def write_positions(out_dir, dept_list, pos_list):
    with open(os.path.join(out_dir, "positions.csv"), "w", encoding="utf-8", newline="") as out:
        out.write("部门编号,部门名称,岗位编号,岗位名称,影响,贡献,沟通,框架,创新,复杂性,知识,团队,范围,危险,环境,职级\r\n")
        for d, code, title, grade, ratings in pos_list:
            cells = [dept_list[d][0], dept_list[d][1], code, title] + ["%g" % v for v in ratings] + [str(grade)]
            out.write(",".join(cells) + "\r\n")


def write_standard(out_dir):
    titles = ["%d分位" % k for k in range(1, LEVELS + 1)]
    titles[0] += "(最小)"
    titles[-1] += "(最大)"
    titles[(LEVELS + 1) // 2 - 1] += "(中位)"
    with open(os.path.join(out_dir, "salary_std.csv"), "w", encoding="utf-8", newline="") as out:
        out.write(",".join(["职级"] + titles) + "\r\n")
        for g in GRADES:
            out.write(",".join([str(g)] + [str(a) for a in step_amounts(g)]) + "\r\n")


def cli(cli_path, data_dir, *args):
    # the project option goes after the command name
    args = [a for a in args if not a.startswith("--project=")] + [a for a in args if a.startswith("--project=")]
    result = subprocess.run([cli_path, "--data-dir", data_dir] + args, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit("tavro-cli %s failed (%d):\n%s%s" % (" ".join(args), result.returncode, result.stdout, result.stderr))
    return result.stdout.strip()


def build_base(out_dir, cli_path, source_dir):
    base = os.path.join(out_dir, "base")
    shutil.rmtree(base, ignore_errors=True)
    cli(cli_path, base, "install-scripts", os.path.join(source_dir, "db", "migrate"))
    cli(cli_path, base, "init")
    project = cli(cli_path, base, "project-new", "--name", "基准测试集团", "--levels", str(LEVELS)).splitlines()[-1]
    cli(cli_path, base, "--project=" + project, "import-positions", os.path.join(out_dir, "positions.csv"))
    cli(cli_path, base, "--project=" + project, "set-org", "--class", "1", "--amount", "5000", "--staffs", "100000")
    # the grade range 40-87 and a computed standard, then the generated one imported over it
    cli(cli_path, base, "--project=" + project, "calc-std", "--start-grade", "40", "--end-grade", "87", "--levels", str(LEVELS),
        "--start-sal", str(round(grade_mid(40))), "--end-sal", str(round(grade_mid(87))), "--ratio", "0.06", "--curve", "exp",
        "--round-type", "half", "--round-digits", "2")
    cli(cli_path, base, "--project=" + project, "import-std", os.path.join(out_dir, "salary_std.csv"))
    cli(cli_path, base, "--project=" + project, "set-rule", "2")  # 就近靠档
    # read back for the manifest only
    db = sqlite3.connect(os.path.join(base, "Tavro", "db", "Tavro.db"))
    depts, positions, grades = db.execute(
        "SELECT (SELECT count(*) FROM tavro_depts), count(*), count(DISTINCT sal_grade) FROM tavro_positions").fetchone()
    std = db.execute("SELECT count(*) FROM tavro_salarystd").fetchone()[0]
    db.close()
    shutil.rmtree(os.path.join(base, "Tavro", "logs"), ignore_errors=True)
    return project, depts, positions, grades, std


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    source_dir = os.path.dirname(here)
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("out_dir")
    parser.add_argument("--staff", type=int, action="append", help="staff rows of a sheet (repeatable; default 10000 and 100000)")
    parser.add_argument("--positions", type=int, default=5000)
    parser.add_argument("--depts", type=int, default=500)
    parser.add_argument("--cli", default=os.path.join(source_dir, "build", "tavro-cli"))
    args = parser.parse_args()
    staff_counts = sorted(set(args.staff or [10000, 100000]))
    os.makedirs(args.out_dir, exist_ok=True)
    manifest = os.path.join(args.out_dir, "manifest.txt")
    key = "seed=%d positions=%d depts=%d staff=%s cli_mtime=%d gen_mtime=%d" % (
        SEED, args.positions, args.depts, ",".join(map(str, staff_counts)), int(os.path.getmtime(args.cli)),
        int(os.path.getmtime(__file__)))
    if os.path.exists(manifest) and open(manifest, encoding="utf-8").readline().strip() == key:
        print(open(manifest, encoding="utf-8").read().strip())
        return
    rnd = random.Random(SEED)
    dept_list, pos_list = build_org(rnd, args.positions, args.depts)
    write_positions(args.out_dir, dept_list, pos_list)
    write_standard(args.out_dir)
    for count in staff_counts:
        write_staff(args.out_dir, count, dept_list, pos_list)
    project, depts, positions, grades, std = build_base(args.out_dir, args.cli, source_dir)
    summary = "project %s: %d departments, %d positions over %d grades, %d salary standard rows" % (project, depts, positions, grades, std)
    with open(manifest, "w", encoding="utf-8") as f:
        f.write(key + "\n" + summary + "\n")
    print(key)
    print(summary)


if __name__ == "__main__":
    main()
