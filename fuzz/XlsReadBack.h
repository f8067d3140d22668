#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

// A reader of our own for what the xls writer makes: the compound file (header, FAT with its
// DIFAT, directory, mini stream) down to the Workbook stream, then the BIFF8 records of the
// globals (sheets, shared strings with their CONTINUE records) and of each sheet (string and
// number cells). Every offset, length and chain is checked; the first fault ends the reading
// with Error set, since a file of our writer must have none.
class TXlsReadBack {
public:
  struct TSheet {
    QString Name;
    QHash<quint32, QVariant> Cells; // key row << 8 | column: QString for text, double for numbers
    int Rows = 0;                   // from DIMENSIONS: one past the last row
    int Columns = 0;
  };

  bool Read(const QByteArray& file);
  QString Error;
  QList<TSheet> Sheets;
  QStringList Strings;

private:
  bool Fail(const QString& why);
  bool ReadCompound(const QByteArray& file, QByteArray* workbook);
  bool ReadChain(const QByteArray& file, const QList<quint32>& table, quint32 start, quint64 size, int unit, const QByteArray& area, QByteArray* out);
  bool ReadGlobals(const QByteArray& book, QList<quint32>* offsets);
  bool ReadSharedStrings(const QList<QByteArray>& records);
  bool ReadSheet(const QByteArray& book, quint32 offset, TSheet* sheet);
};
