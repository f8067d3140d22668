#!/usr/bin/python3
"""Writes the sample engagement's position and staff files into data/sample/ (fixed seed, so the
same files every time). The company, its people and their pay are invented.

    python3 tools/make_sample_data.py            # rewrites data/sample/positions.csv and staff.csv

The staff salaries scatter around the mid-point of each position's grade in the standard that
data/sample/sample.ini computes, so that the placement has something to do on every step.
"""
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "sample")
SEED = 20261214

# impact, contribution, communication, frame, innovation, complexity, knowledge, team, breadth,
# fatalness, environment
TIERS = {
    7: [5, 5, 5, 4, 5, 4, 7, 3, 3, 0, 1],
    6: [4, 4.5, 4, 3, 4, 3, 6, 3, 3, 0, 1],
    5: [3.5, 3.5, 3, 3, 4, 3, 5, 2, 2, 0, 1],
    4: [3, 3, 3, 2, 3, 3, 5, 2, 2, 0, 1],
    3: [2, 3, 3, 2, 3, 2, 4, 1, 2, 0, 1],
    2: [2, 2, 2, 2, 2, 2, 3, 1, 1, 0, 1],
    1: [1, 1, 1, 1, 1, 1, 2, 1, 1, 0, 1],
}
# department code, name, and its positions: code, name, tier, people, risk pair (or None)
DEPTS = [
    ("01", "总经理办公室", [("GM01", "总经理", 7, 1, None), ("GM02", "副总经理", 6, 2, None), ("GM03", "总经理助理", 3, 2, None)]),
    ("02", "财务部", [("FI01", "财务经理", 5, 1, None), ("FI02", "会计", 3, 5, None), ("FI03", "出纳", 2, 2, None)]),
    ("03", "人力资源部", [("HR01", "人力资源经理", 5, 1, None), ("HR02", "薪酬绩效专员", 3, 2, None), ("HR03", "招聘专员", 2, 3, None)]),
    ("04", "市场营销部", [("MK01", "营销经理", 5, 1, None), ("MK02", "销售代表", 2, 26, None), ("MK03", "市场专员", 3, 5, None)]),
    ("05", "研发中心", [("RD01", "研发经理", 5, 1, None), ("RD02", "高级工程师", 4, 8, None), ("RD03", "技术员", 2, 15, None)]),
    ("06", "生产部", [("PR01", "生产经理", 5, 1, None), ("PR02", "车间主任", 4, 5, (2, 2)), ("PR03", "操作工", 1, 66, (2, 3))]),
    ("07", "质量管理部", [("QA01", "质量经理", 5, 1, None), ("QA02", "质量工程师", 3, 5, None), ("QA03", "检验员", 1, 15, (1, 2))]),
    ("08", "采购物流部", [("PL01", "采购物流经理", 5, 1, None), ("PL02", "采购员", 2, 6, None), ("PL03", "仓管员", 1, 10, (1, 2))]),
    ("09", "信息技术部", [("IT01", "信息技术经理", 5, 1, None), ("IT02", "系统工程师", 3, 4, None), ("IT03", "运维专员", 2, 3, None)]),
    ("10", "行政部", [("AD01", "行政经理", 4, 1, None), ("AD02", "行政专员", 2, 3, None), ("AD03", "司机", 1, 3, (2, 2))]),
]
SURNAMES = "王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘于蒋蔡余杜叶程苏魏吕丁任沈姚卢姜崔钟谭陆汪范金石廖贾夏韦方白邹孟熊秦邱江尹薛段雷侯龙史陶黎贺顾毛郝龚邵万钱严武戴孔汤"
GIVEN = "伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂英华玉萍红建文辉力斌宇浩凯鹏飞宁波琳晶婷雪梅丹倩颖慧琪欣怡晨俊志海燕春兰国庆东"


# positions that differ from their tier in a rating or two: (index, rating)
OVERRIDES = {"RD01": [(4, 5), (5, 4)], "RD02": [(6, 6)], "MK01": [(1, 4)], "MK02": [(1, 2.5)], "FI02": [(6, 4.5)], "PR02": [(0, 3.5)]}


def ratings(code, tier, risk):
    r = list(TIERS[tier])
    for i, v in OVERRIDES.get(code, []):
        r[i] = v
    if risk:
        r[9], r[10] = risk
    return r


def main():
    rnd = random.Random(SEED)
    with open(os.path.join(OUT, "positions.csv"), "w", encoding="utf-8", newline="") as f:
        f.write("部门编号,部门名称,岗位编号,岗位名称,影响,贡献,沟通,框架,创新,复杂性,知识,团队,范围,危险,环境\r\n")
        for dcode, dname, positions in DEPTS:
            for pcode, pname, tier, _, risk in positions:
                f.write(",".join([dcode, dname, pcode, pname] + ["%g" % v for v in ratings(pcode, tier, risk)]) + "\r\n")
    # the people: a position's pay scatters around the typical pay of its tier
    typical = {7: 55000, 6: 32000, 5: 20000, 4: 16300, 3: 11000, 2: 7300, 1: 4800}
    names = set()
    lines = ["员工编号,员工姓名,所属部门,当前岗位,当前薪酬"]
    number = 0
    for _, dname, positions in DEPTS:
        for _, pname, tier, people, _ in positions:
            for _ in range(people):
                number += 1
                while True:
                    name = rnd.choice(SURNAMES) + "".join(rnd.choice(GIVEN) for _ in range(1 if rnd.random() < 0.3 else 2))
                    if name not in names:
                        names.add(name)
                        break
                salary = round(typical[tier] * rnd.uniform(0.82, 1.22) / 10) * 10
                lines.append("JN%04d,%s,%s,%s,%d" % (number, name, dname, pname, salary))
    assert number == 200, number
    with open(os.path.join(OUT, "staff.csv"), "w", encoding="utf-8", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


if __name__ == "__main__":
    main()
