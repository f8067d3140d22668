/*
 * Runs the xlrd helper script as a child process and keeps the "sheets" array of the JSON it
 * prints; SheetName, Rows and Cell index into that array, so Read must have succeeded before they
 * are called.
 */
#include "XlsReader.h"

#include "TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <cmath>

bool TXlsReader::Read(const QString& fileName, QString* error) {
  QProcess reader;
  reader.start(QStringLiteral("/usr/bin/python3"), {SourcePath("tests/reports/read_xls.py"), fileName});
  // A run that takes over 60 seconds, crashes or exits non-zero all count as failure, and whatever
  // the script wrote to stderr becomes the error text.
  if (!reader.waitForFinished(60000) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
    if (error) *error = QString::fromUtf8(reader.readAllStandardError());
    return false;
  }
  FSheets = QJsonDocument::fromJson(reader.readAllStandardOutput()).object().value("sheets").toArray();
  return true;
}

int TXlsReader::SheetCount() const { return int(FSheets.size()); }
QString TXlsReader::SheetName(int sheet) const { return FSheets[sheet].toObject().value("name").toString(); }
QJsonArray TXlsReader::Rows(int sheet) const { return FSheets[sheet].toObject().value("rows").toArray(); }

QString TXlsReader::Cell(int sheet, int row, int col) const {
  const QJsonValue v = Rows(sheet)[row].toArray()[col];
  // JSON numbers are all doubles: 3.0 is returned as "3", 2.5 as "2.5"; anything not a number goes
  // through toString, which gives "" for empty cells.
  if (v.isDouble()) {
    const double d = v.toDouble();
    return d == std::trunc(d) ? QString::number(qint64(d)) : QString::number(d);
  }
  return v.toString();
}
