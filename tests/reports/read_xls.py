#!/usr/bin/python3
"""Reads back what the export writers produce, independently of them.

    read_xls.py BOOK.xls        the workbook through xlrd: each sheet's name and cells
    read_xls.py --ole FILE      the streams of a compound document and their SHA-1

Both print JSON. "log" holds whatever xlrd complained about, "problems" what the compound
document check below found; a sound file has both empty. Text cells come out as strings,
number cells as numbers, empty cells as null.
"""
import hashlib
import io
import json
import struct
import sys

import xlrd
import xlrd.compdoc

FREE, END_OF_CHAIN, FAT_SECTOR, DIFAT_SECTOR = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD, 0xFFFFFFFC


def ole_problems(mem):
    """Checks the sector bookkeeping xlrd takes on trust: every sector belongs to exactly one
    chain or is free, FAT and DIFAT sectors are marked as such, and small streams live in the
    mini stream."""
    problems = []
    if (len(mem) - 512) % 512:
        problems.append("file size is not 512 + whole sectors")
    sectors = (len(mem) - 512) // 512
    (fat_count, dir_start, _, cutoff, minifat_start, minifat_count,
     difat_start, difat_count) = struct.unpack("<8I", mem[44:76])
    if struct.unpack("<H", mem[26:28])[0] != 3 or cutoff != 4096:
        problems.append("not a version 3 file with the 4096-byte mini stream cutoff")

    def sector(n):
        return struct.unpack("<128I", mem[512 + n * 512:1024 + n * 512])

    fat_sectors = [s for s in struct.unpack("<109I", mem[76:512]) if s != FREE]
    difat_sectors = []
    s = difat_start
    while s != END_OF_CHAIN and len(difat_sectors) <= sectors:
        if s >= sectors:
            problems.append("DIFAT chain leaves the file")
            break
        difat_sectors.append(s)
        entries = sector(s)
        fat_sectors += [e for e in entries[:127] if e != FREE]
        s = entries[127]
    if len(difat_sectors) != difat_count:
        problems.append("header counts %d DIFAT sectors, chain has %d" % (difat_count, len(difat_sectors)))
    if len(fat_sectors) != fat_count:
        problems.append("header counts %d FAT sectors, DIFAT lists %d" % (fat_count, len(fat_sectors)))
    if fat_count > 109 and difat_count == 0:
        problems.append("more than 109 FAT sectors without DIFAT")
    fat = []
    for f in fat_sectors:
        fat += sector(f)
    if len(fat) < sectors:
        problems.append("FAT does not cover the file")
        return problems
    owner = {}

    def walk(start, what):
        chain, s = [], start
        while s != END_OF_CHAIN:
            if s >= sectors or s in owner:
                problems.append("%s chain broken at sector %d" % (what, s))
                break
            owner[s] = what
            chain.append(s)
            s = fat[s]
        return chain

    for f in fat_sectors:
        owner[f] = "FAT"
        if fat[f] != FAT_SECTOR:
            problems.append("FAT sector %d not marked as such" % f)
    for d in difat_sectors:
        owner[d] = "DIFAT"
        if fat[d] != DIFAT_SECTOR:
            problems.append("DIFAT sector %d not marked as such" % d)
    directory = b"".join(mem[512 + n * 512:1024 + n * 512] for n in walk(dir_start, "directory"))
    if minifat_count:
        if len(walk(minifat_start, "mini FAT")) != minifat_count:
            problems.append("mini FAT sector count differs from the header")
    for pos in range(0, len(directory), 128):
        entry = directory[pos:pos + 128]
        kind = entry[66]
        start, size = struct.unpack("<IQ", entry[116:128])
        if kind == 5 and size:
            walk(start, "mini stream")
        elif kind == 2 and size >= 4096:
            if len(walk(start, "stream")) != (size + 511) // 512:
                problems.append("stream chain length does not match its size")
        elif kind == 2 and size > 0 and not minifat_count:
            problems.append("small stream outside the mini stream")
    problems += tree_problems(directory)
    for n in range(sectors):
        if n not in owner and fat[n] != FREE:
            problems.append("sector %d belongs to no chain but is not free" % n)
            break
    return problems


def tree_problems(directory):
    """Readers find a stream by a binary search of the root's red-black tree, so the tree must be
    ordered (shorter names first, then by upper-case characters) and keep the red-black rules."""
    entries = [directory[p:p + 128] for p in range(0, len(directory), 128)]

    def name(e):
        length = struct.unpack("<H", e[64:66])[0]
        return e[:max(0, length - 2)].decode("utf-16-le")

    def key(e):
        n = name(e)
        return (len(n), n.upper())

    problems, order = [], []

    def visit(i, depth_guard):
        """Returns the black height of the subtree at i."""
        if i == FREE:
            return 1
        if depth_guard > len(entries) or i >= len(entries):
            problems.append("directory tree is cyclic or points outside the directory")
            return 0
        left, right = struct.unpack("<II", entries[i][68:76])
        red = entries[i][67] == 0
        for child in (left, right):
            if red and child != FREE and child < len(entries) and entries[child][67] == 0:
                problems.append("red entry %d has a red child" % i)
        lh = visit(left, depth_guard + 1)
        order.append(i)
        rh = visit(right, depth_guard + 1)
        if lh != rh:
            problems.append("black heights differ below entry %d" % i)
        return lh + (0 if red else 1)

    root_child = struct.unpack("<I", entries[0][76:80])[0]
    if root_child != FREE and entries[root_child][67] == 0:
        problems.append("the tree's root is red")
    visit(root_child, 0)
    keys = [key(entries[i]) for i in order]
    if keys != sorted(keys) or len(set(keys)) != len(keys):
        problems.append("directory tree is not in name order")
    if sorted(order) != [i for i, e in enumerate(entries) if e[66] in (1, 2)]:
        problems.append("directory tree does not hold every stream")
    return problems


def read_streams(path):
    mem = open(path, "rb").read()
    log = io.StringIO()
    doc = xlrd.compdoc.CompDoc(mem, logfile=log)
    streams = {}
    for entry in doc.dirlist[1:]:
        if entry.etype == 2:
            data = doc.get_named_stream(entry.name)
            streams[entry.name] = {"size": len(data), "sha1": hashlib.sha1(data).hexdigest()}
    return {"streams": streams, "log": log.getvalue(), "problems": ole_problems(mem)}


def read_book(path):
    log = io.StringIO()
    book = xlrd.open_workbook(path, logfile=log, formatting_info=True)
    sheets = []
    for sheet in book.sheets():
        rows = []
        for r in range(sheet.nrows):
            rows.append([None if t in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK) else v
                         for t, v in zip(sheet.row_types(r), sheet.row_values(r))])
        bold = [book.font_list[book.xf_list[sheet.cell_xf_index(0, c)].font_index].weight >= 700
                for c in range(sheet.ncols) if sheet.cell_type(0, c) != xlrd.XL_CELL_EMPTY]
        sheets.append({"name": sheet.name, "rows": rows, "titles_bold": all(bold)})
    mem = open(path, "rb").read()
    return {"sheets": sheets, "log": log.getvalue(), "problems": ole_problems(mem)}


if __name__ == "__main__":
    if sys.argv[1] == "--ole":
        result = read_streams(sys.argv[2])
    else:
        result = read_book(sys.argv[1])
    json.dump(result, sys.stdout)
