/*
 * Turns CSV text into position rows in two passes. SplitRecords breaks the text into records of
 * raw fields and notes the line each record starts on. Parse then checks each record's column
 * count, names, ratings and grade, and builds a TRow from it. A first record whose first rating is
 * text is skipped as a title line. Parse stops at the first bad record, so a caller gets either
 * every row or one error that names a line.
 */
#include "evaluation/PositionCsvReader.h"

#include <cmath>

namespace {
bool ParseNumber(const QString& text, double* value) {
  bool ok = false;
  *value = text.trimmed().toDouble(&ok);
  return ok && std::isfinite(*value);
}

bool IsTitleLine(const QStringList& fields) {
  double v;
  const QString first = fields.value(TPositionCsvReader::FirstRating).trimmed();
  return !first.isEmpty() && !ParseNumber(first, &v);
}
} // namespace

QList<QStringList> TPositionCsvReader::SplitRecords(const QString& text, QList<int>* lineOfRecord) {
  QList<QStringList> records;
  QStringList fields;
  QString field;
  bool quoted = false;
  bool any = false;
  int line = 1;
  int recordLine = 1;
  auto endRecord = [&]() {
    fields << field;
    // Drops blank lines: a lone field of spaces with no comma or quote is no record, so "a,b\n\n"
    // yields one record.
    if (any || fields.size() > 1 || !fields.first().trimmed().isEmpty()) {
      records << fields;
      if (lineOfRecord) *lineOfRecord << recordLine;
    }
    fields.clear();
    field.clear();
    any = false;
  };
  const int n = int(text.size());
  for (int i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < n && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        if (c == '\n') ++line;
        field += c;
      }
      continue;
    }
    // A quote opens a quoted field only when nothing but spaces come before it in the field, and
    // those spaces are dropped.
    if (c == '"' && field.trimmed().isEmpty()) {
      quoted = true;
      any = true;
      field.clear();
    } else if (c == ',') {
      fields << field;
      field.clear();
      any = true;
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
      endRecord();
      ++line;
      recordLine = line;
    } else {
      field += c;
    }
  }
  // Keeps a last record that has no line break after it.
  if (any || !field.isEmpty()) endRecord();
  return records;
}

bool TPositionCsvReader::Parse(const QString& text, QList<TRow>* rows, QString* error) {
  QList<int> lines;
  const QList<QStringList> records = SplitRecords(text, &lines);
  QList<TRow> result;
  for (int r = 0; r < records.size(); ++r) {
    const QStringList& f = records[r];
    // Only the first record can be a title line; a text rating further down is an error.
    if (r == 0 && IsTitleLine(f)) continue;
    const int line = lines[r];
    auto fail = [&](const QString& what) {
      if (error) *error = QStringLiteral("第 %1 行：%2").arg(line).arg(what);
      return false;
    };
    // Needs fifteen fields. A sixteenth is the grade, and any fields after it are ignored.
    if (f.size() < FirstRating + RatingCount)
      return fail(QStringLiteral("应有 %1 列（部门编号、部门名称、岗位编号、岗位名称和 11 项评分），实有 %2 列").arg(FirstRating + RatingCount).arg(f.size()));
    TRow row;
    row.Line = line;
    row.DeptCode = f[0].trimmed();
    row.DeptName = f[1].trimmed();
    row.PosCode = f[2].trimmed();
    row.PosName = f[3].trimmed();
    if (row.DeptName.isEmpty()) return fail(QStringLiteral("部门名称为空"));
    if (row.PosName.isEmpty()) return fail(QStringLiteral("岗位名称为空"));
    for (int i = 0; i < RatingCount; ++i) {
      const QString t = f[FirstRating + i].trimmed();
      double v = 0;
      if (t.isEmpty()) {
        row.Ratings << QVariant();
      } else if (!ParseNumber(t, &v) || v < 0) {
        return fail(QStringLiteral("第 %1 项评分“%2”不是有效的数字").arg(i + 1).arg(t));
      } else {
        row.Ratings << QVariant(v);
      }
    }
    const QString grade = f.value(FirstRating + RatingCount).trimmed();
    if (!grade.isEmpty()) {
      bool ok = false;
      const int g = grade.toInt(&ok);
      if (!ok || g < 0) return fail(QStringLiteral("职级“%1”不是有效的整数").arg(grade));
      row.Grade = g;
    }
    result << row;
  }
  *rows = result;
  return true;
}
