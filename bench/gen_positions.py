#!/usr/bin/python3
"""Writes a positions file for tavro-cli import-positions: DEPTS departments with POSITIONS
positions in all, ratings drawn within the delivered scales (halves included), fixed seed.

    gen_positions.py FILE [POSITIONS=5000] [DEPTS=500]
"""
import random
import sys

SCALES = [(1, 5), (1, 5), (1, 5), (1, 4), (1, 6), (1, 4), (1, 8), (1, 3), (1, 3), (0, 3), (1, 3)]


def rating(low, high, rnd):
    value = rnd.randint(low * 2, high * 2) / 2
    return max(value, low)


def main():
    path = sys.argv[1]
    positions = int(sys.argv[2]) if len(sys.argv) > 2 else 5000
    depts = int(sys.argv[3]) if len(sys.argv) > 3 else 500
    rnd = random.Random(20240315)
    with open(path, "w", encoding="utf-8", newline="") as out:
        out.write("部门编号,部门名称,岗位编号,岗位名称,影响,贡献,沟通,框架,创新,复杂性,知识,团队,范围,危险,环境\n")
        for i in range(positions):
            d = i % depts
            values = [rating(low, high, rnd) for low, high in SCALES]
            cells = ["D%03d" % d, "部门%03d" % d, "P%05d" % i, "岗位%05d" % i] + ["%g" % v for v in values]
            out.write(",".join(cells) + "\r\n")


if __name__ == "__main__":
    main()
