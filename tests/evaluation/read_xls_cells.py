#!/usr/bin/python3
"""Prints the sheets of a legacy Excel workbook as JSON, read by xlrd (not by our writer):
{"sheets": [{"name": ..., "rows": [[cell, ...], ...]}]}, text cells as strings, numbers as
numbers, empty cells as null."""
import json
import sys

import xlrd

book = xlrd.open_workbook(sys.argv[1])
sheets = []
for sheet in book.sheets():
    rows = []
    for r in range(sheet.nrows):
        rows.append([None if t in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK) else v
                     for t, v in zip(sheet.row_types(r), sheet.row_values(r))])
    sheets.append({"name": sheet.name, "rows": rows})
json.dump({"sheets": sheets}, sys.stdout)
