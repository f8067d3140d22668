#!/usr/bin/python3
"""Reads back an .xlsx workbook the export wrote, independently of libxlsxwriter.

    read_xlsx.py BOOK.xlsx

Prints JSON: {"sheets": [{"name", "frozen_rows", "widths", "rows"}], "problems": [...]}. A row
is a list of cells, an empty cell null, else {"v": value, "num": true|false, "format": number
format code, "bold": bool, "wrap": bool}; number cells carry floats, text cells strings.
"problems" lists what the container or the XML got wrong; a sound file has none.
Only the standard library: zipfile and ElementTree.
"""
import json
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
      "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
      "pr": "http://schemas.openxmlformats.org/package/2006/relationships"}
M = "{%s}" % NS["m"]
BUILTIN_FORMATS = {0: "General", 1: "0", 2: "0.00", 49: "@"}


def column_index(ref):
    letters = re.match(r"[A-Z]+", ref).group(0)
    n = 0
    for ch in letters:
        n = n * 26 + ord(ch) - 64
    return n - 1


ESCAPE = re.compile(r"_x([0-9A-Fa-f]{4})_")


def text_of(node):
    """The text as Excel shows it: "_xHHHH_" stands for the character HHHH (control characters
    cannot stand in XML, and "_x005F_" escapes an underscore)."""
    raw = "".join(t.text or "" for t in node.iter(M + "t"))
    return ESCAPE.sub(lambda m: chr(int(m.group(1), 16)), raw)


def main(path):
    problems = []
    book = zipfile.ZipFile(path)
    bad = book.testzip()
    if bad:
        problems.append("corrupt zip member " + bad)
    names = set(book.namelist())
    if "[Content_Types].xml" not in names:
        problems.append("no [Content_Types].xml")

    styles = ET.fromstring(book.read("xl/styles.xml"))
    formats = dict(BUILTIN_FORMATS)
    for f in styles.iterfind("m:numFmts/m:numFmt", NS):
        formats[int(f.get("numFmtId"))] = f.get("formatCode")
    fonts = [f.find("m:b", NS) is not None and f.find("m:b", NS).get("val", "1") not in ("0", "false")
             for f in styles.iterfind("m:fonts/m:font", NS)]
    xfs = []
    for xf in styles.iterfind("m:cellXfs/m:xf", NS):
        align = xf.find("m:alignment", NS)
        xfs.append({"format": formats.get(int(xf.get("numFmtId", "0")), "?"),
                    "bold": fonts[int(xf.get("fontId", "0"))],
                    "wrap": align is not None and align.get("wrapText") in ("1", "true")})

    shared = []
    if "xl/sharedStrings.xml" in names:
        shared = [text_of(si) for si in ET.fromstring(book.read("xl/sharedStrings.xml")).iterfind("m:si", NS)]

    workbook = ET.fromstring(book.read("xl/workbook.xml"))
    rels = {r.get("Id"): r.get("Target") for r in ET.fromstring(book.read("xl/_rels/workbook.xml.rels")).iterfind("pr:Relationship", NS)}
    sheets = []
    for s in workbook.iterfind("m:sheets/m:sheet", NS):
        target = rels[s.get("{%s}id" % NS["r"])]
        member = "xl/" + target if not target.startswith("/") else target[1:]
        sheet = {"name": s.get("name"), "frozen_rows": 0, "widths": [], "rows": []}
        rows = sheet["rows"]
        expected = 1
        with book.open(member) as stream:
            for _, node in ET.iterparse(stream):
                tag = node.tag
                if tag == M + "pane":
                    if node.get("state") == "frozen":
                        sheet["frozen_rows"] = int(float(node.get("ySplit", "0")))
                elif tag == M + "col":
                    for c in range(int(node.get("min")), int(node.get("max")) + 1):
                        while len(sheet["widths"]) < c:
                            sheet["widths"].append(None)
                        sheet["widths"][c - 1] = float(node.get("width"))
                elif tag == M + "row":
                    number = int(node.get("r"))
                    if number < expected:
                        problems.append("row %d out of order" % number)
                    while expected < number:  # rows without cells
                        rows.append([])
                        expected += 1
                    cells = []
                    for c in node.iterfind("m:c", NS):
                        col = column_index(c.get("r"))
                        while len(cells) < col:
                            cells.append(None)
                        kind = c.get("t", "n")
                        style = xfs[int(c.get("s", "0"))]
                        v = c.find("m:v", NS)
                        if kind == "n":
                            value, num = float(v.text), True
                        elif kind == "s":
                            value, num = shared[int(v.text)], False
                        elif kind == "inlineStr":
                            value, num = text_of(c.find("m:is", NS)), False
                        else:
                            value, num = (v.text if v is not None else ""), False
                        cells.append({"v": value, "num": num, "format": style["format"], "bold": style["bold"], "wrap": style["wrap"]})
                    rows.append(cells)
                    expected = number + 1
                    node.clear()
        sheets.append(sheet)
    print(json.dumps({"sheets": sheets, "problems": problems}, ensure_ascii=False))


if __name__ == "__main__":
    main(sys.argv[1])
