/*
 * Reads a file back in stages. ReadCompound checks the header, gathers the FAT from the header and
 * DIFAT, walks the directory, loads the mini FAT and mini stream, and cuts out the Workbook
 * stream. ReadGlobals then walks its BIFF8 records for sheet offsets, names and the SST, and
 * ReadSheet reads each sheet from its offset. Strings must be filled before ReadSheet resolves
 * LABELSST indices. Read clears Error, Sheets and Strings first, so one object can be read into
 * again.
 */
#include "XlsReadBack.h"

#include <QtEndian>
#include <cstring>

namespace {
// Special sector numbers in a FAT: the end of a chain, and a sector that is not used.
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FreeSect = 0xFFFFFFFF;

// Nothing here checks the range, so the caller must already know that at plus two or four bytes
// lies within b.
quint16 U16(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 U32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }
} // namespace

// Only the earliest reason is kept, so a general failure reported further up does not hide the
// specific one from below. It always returns false, so callers can end with return Fail(...).
bool TXlsReadBack::Fail(const QString& why) {
  if (Error.isEmpty()) Error = why;
  return false;
}

bool TXlsReadBack::Read(const QByteArray& file) {
  Error.clear();
  Sheets.clear();
  Strings.clear();
  QByteArray book;
  if (!ReadCompound(file, &book)) return false;
  QList<quint32> offsets;
  if (!ReadGlobals(book, &offsets)) return false;
  if (offsets.size() != Sheets.size()) return Fail(QStringLiteral("sheet offsets"));
  for (qsizetype i = 0; i < offsets.size(); ++i)
    if (!ReadSheet(book, offsets[i], &Sheets[i])) return false;
  return true;
}

// Follows a chain of sectors (unit 512 in the file) or mini sectors (unit 64 in the mini stream).
bool TXlsReadBack::ReadChain(const QByteArray& file, const QList<quint32>& table, quint32 start, quint64 size, int unit, const QByteArray& area,
                             QByteArray* out) {
  out->clear();
  quint32 s = start;
  qsizetype steps = 0;
  // Whole units are appended until size is covered. For example, size 1000 in 512-byte units takes
  // two sectors (1024 bytes), and the truncate below cuts this back to 1000. For size 0 nothing is
  // read, and start itself must be EndOfChain.
  while (quint64(out->size()) < size) {
    if (s >= quint32(table.size())) return Fail(QStringLiteral("chain leaves the table at %1").arg(s));
    // A chain with more steps than the table has entries must visit some sector twice, so this
    // bound stops a looping chain.
    if (++steps > table.size()) return Fail(QStringLiteral("chain loops"));
    const QByteArray& source = unit == 512 ? file : area;
    // File sector s begins after the 512-byte header, hence s + 1. Mini sector s lies at s * 64 in
    // the mini stream, which has no header.
    const qsizetype at = unit == 512 ? qsizetype(s + 1) * 512 : qsizetype(s) * unit;
    if (at + unit > source.size()) return Fail(QStringLiteral("sector %1 beyond the end").arg(s));
    out->append(source.mid(at, unit));
    s = table[s];
  }
  // After the last needed unit, the table must point to EndOfChain. A chain that goes on, or that
  // stopped early, disagrees with size.
  if (s != EndOfChain) return Fail(QStringLiteral("chain does not end where the size does"));
  out->truncate(qsizetype(size));
  return true;
}

bool TXlsReadBack::ReadCompound(const QByteArray& file, QByteArray* workbook) {
  // The file must be the header sector plus whole 512-byte sectors.
  if (file.size() < 512 || file.size() % 512 != 0) return Fail(QStringLiteral("file size %1").arg(file.size()));
  if (!file.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) return Fail(QStringLiteral("signature"));
  // Major version 3, the byte-order mark, a sector shift of 9 (512 bytes) and a mini sector shift
  // of 6 (64 bytes).
  if (U16(file, 26) != 3 || U16(file, 28) != 0xFFFE || U16(file, 30) != 9 || U16(file, 32) != 6) return Fail(QStringLiteral("header fields"));
  const quint32 fatSectors = U32(file, 44), dirStart = U32(file, 48), cutoff = U32(file, 56);
  const quint32 miniFatStart = U32(file, 60), miniFatSectors = U32(file, 64), difatStart = U32(file, 68), difatSectors = U32(file, 72);
  // Streams smaller than the cutoff live in the mini stream, and the Workbook lookup below relies
  // on this value.
  if (cutoff != 4096) return Fail(QStringLiteral("mini stream cutoff"));
  // Data sectors after the header: a 2048-byte file has 3.
  const quint32 sectors = quint32(file.size() / 512 - 1);
  // the FAT's own sectors: 109 in the header, the rest in the DIFAT chain
  QList<quint32> fatAt;
  // The header lists up to 109 FAT sectors. Each DIFAT sector lists 127 more and holds the number
  // of the next DIFAT sector in its last four bytes.
  for (quint32 i = 0; i < 109 && quint32(fatAt.size()) < fatSectors; ++i) fatAt << U32(file, 76 + 4 * i);
  quint32 d = difatStart;
  for (quint32 k = 0; k < difatSectors; ++k) {
    if (d >= sectors) return Fail(QStringLiteral("DIFAT sector %1").arg(d));
    const qsizetype at = qsizetype(d + 1) * 512;
    for (int i = 0; i < 127 && quint32(fatAt.size()) < fatSectors; ++i) fatAt << U32(file, at + 4 * i);
    d = U32(file, at + 508);
  }
  if (quint32(fatAt.size()) != fatSectors) return Fail(QStringLiteral("FAT sector count"));
  QList<quint32> fat;
  for (const quint32 s : fatAt) {
    if (s >= sectors) return Fail(QStringLiteral("FAT sector %1 beyond the end").arg(s));
    // Each FAT sector holds 128 four-byte entries, so fat can have more entries than the file has
    // sectors.
    for (int i = 0; i < 128; ++i) fat << U32(file, qsizetype(s + 1) * 512 + 4 * i);
  }
  // Entries past the last sector exist only because the FAT fills whole sectors, and they must be
  // free.
  for (qsizetype i = sectors; i < fat.size(); ++i)
    if (fat[i] != FreeSect) return Fail(QStringLiteral("FAT maps a sector past the end"));
  for (const quint32 s : fatAt)
    if (fat.value(s) != 0xFFFFFFFD) return Fail(QStringLiteral("a FAT sector not marked as one"));

  // the directory: its length is unknown, so it is read until its chain ends
  QByteArray dir;
  quint32 s = dirStart;
  for (qsizetype steps = 0; s != EndOfChain; ++steps) {
    // The step bound stops a looping directory chain, since the directory's size is known only
    // from where its chain ends.
    if (s >= sectors || steps > fat.size()) return Fail(QStringLiteral("directory chain"));
    dir.append(file.mid(qsizetype(s + 1) * 512, 512));
    s = fat[s];
  }
  // Entry 0 must be the root (type 5 at byte 66). Its start and size at 116 and 120 describe the
  // mini stream.
  if (dir.size() < 128 || quint8(dir[66]) != 5) return Fail(QStringLiteral("no root entry"));
  QList<quint32> miniFat;
  if (miniFatSectors > 0) {
    QByteArray bytes;
    if (!ReadChain(file, fat, miniFatStart, quint64(miniFatSectors) * 512, 512, {}, &bytes)) return false;
    // Each four-byte mini FAT entry maps one 64-byte mini sector to the next one in its chain.
    for (qsizetype i = 0; i + 4 <= bytes.size(); i += 4) miniFat << U32(bytes, i);
  }
  QByteArray mini;
  const quint64 miniSize = U32(dir, 120) | (quint64(U32(dir, 124)) << 32);
  if (miniSize > 0 && !ReadChain(file, fat, U32(dir, 116), miniSize, 512, {}, &mini)) return false;

  // Entries are 128 bytes each. After the root, only stream entries (type 2) are looked at.
  for (qsizetype e = 128; e + 128 <= dir.size(); e += 128) {
    if (quint8(dir[e + 66]) != 2) continue;
    const int nameBytes = U16(dir, e + 64);
    // The length counts bytes including a two-byte terminator, so "Workbook" has 18; the loop
    // stops when i + 2 reaches 18, which gives eight characters.
    if (nameBytes < 2 || nameBytes > 64) return Fail(QStringLiteral("directory name length"));
    QString name;
    for (int i = 0; i + 2 < nameBytes; i += 2) name += QChar(U16(dir, e + i));
    if (name != QLatin1String("Workbook")) continue;
    const quint64 size = U32(dir, e + 120) | (quint64(U32(dir, e + 124)) << 32);
    // A size at or over the cutoff means regular sectors through the FAT; a smaller one means mini
    // sectors through the mini FAT.
    if (size >= 4096) return ReadChain(file, fat, U32(dir, e + 116), size, 512, {}, workbook);
    return ReadChain(file, miniFat, U32(dir, e + 116), size, 64, mini, workbook);
  }
  return Fail(QStringLiteral("no Workbook stream"));
}

bool TXlsReadBack::ReadGlobals(const QByteArray& book, QList<quint32>* offsets) {
  qsizetype at = 0;
  QList<QByteArray> sst;
  bool inSst = false;
  while (true) {
    // Each record is a two-byte type and a two-byte length, followed by that many body bytes.
    if (at + 4 > book.size()) return Fail(QStringLiteral("globals end without EOF"));
    const quint16 type = U16(book, at), length = U16(book, at + 2);
    if (at + 4 + length > book.size()) return Fail(QStringLiteral("record 0x%1 past the end").arg(type, 0, 16));
    if (length > 8224) return Fail(QStringLiteral("record longer than BIFF8 allows"));
    const QByteArray body = book.mid(at + 4, length);
    // The first record must be a BOF whose second field, 0x0005, marks the workbook globals.
    if (at == 0 && (type != 0x0809 || U16(body, 2) != 0x0005)) return Fail(QStringLiteral("globals BOF"));
    at += 4 + length;
    // A CONTINUE belongs to the SST only when it follows the SST or another CONTINUE directly; any
    // other record ends that run.
    if (type != 0x003C) inSst = false;
    switch (type) {
    case 0x0085: { // BOUNDSHEET
      if (length < 8) return Fail(QStringLiteral("BOUNDSHEET length"));
      // The position of the sheet's own BOF within the Workbook stream, which ReadSheet starts
      // from.
      offsets->append(U32(body, 0));
      const int chars = quint8(body[6]);
      const bool wide = body[7] & 1;
      // The name's length must fill the body exactly: five two-byte characters need 8 + 10 = 18.
      if (8 + chars * (wide ? 2 : 1) != length) return Fail(QStringLiteral("sheet name length"));
      TSheet sheet;
      for (int i = 0; i < chars; ++i) sheet.Name += wide ? QChar(U16(body, 8 + 2 * i)) : QChar(quint8(body[8 + i]));
      Sheets.append(sheet);
      break;
    }
    case 0x00FC: // SST
      // A later SST replaces any earlier one along with its CONTINUEs.
      sst = {body};
      inSst = true;
      break;
    case 0x003C: // CONTINUE
      if (!inSst) return Fail(QStringLiteral("CONTINUE without SST"));
      sst.append(body);
      break;
    case 0x000A: // EOF
      return sst.isEmpty() ? true : ReadSharedStrings(sst);
    default:
      break;
    }
  }
}

// The strings run on from record to record; a string cut by a record boundary goes on after one
// option byte that says how the next part is stored.
bool TXlsReadBack::ReadSharedStrings(const QList<QByteArray>& records) {
  if (records.first().size() < 8) return Fail(QStringLiteral("SST header"));
  // The count at offset 4 is the number of strings read below; the strings start at byte 8.
  const quint32 unique = U32(records.first(), 4);
  int r = 0;
  qsizetype at = 8;
  // Moves on to the next record only between strings, where no option byte comes first; an empty
  // current record is skipped over.
  auto need = [&](qsizetype n) {
    while (at == records[r].size() && r + 1 < records.size()) {
      ++r;
      at = 0;
    }
    return at + n <= records[r].size();
  };
  for (quint32 i = 0; i < unique; ++i) {
    if (!need(3)) return Fail(QStringLiteral("string %1 header cut").arg(i));
    const quint16 count = U16(records[r], at);
    quint8 flags = quint8(records[r][at + 2]);
    at += 3;
    // Only bit 0 (two-byte characters) may be set, because rich text or extension data would add
    // bytes this reader does not skip.
    if (flags & ~1) return Fail(QStringLiteral("string %1 has rich text or extensions").arg(i));
    QString text;
    while (text.size() < count) {
      // A string cut by a record end goes on after an option byte that can change the width. For
      // example, "ab" in one-byte characters may end one record and go on with option 1 and
      // two-byte characters.
      if (at == records[r].size()) {
        if (r + 1 >= records.size()) return Fail(QStringLiteral("string %1 runs past the table").arg(i));
        ++r;
        at = 0;
        if (records[r].isEmpty()) return Fail(QStringLiteral("empty CONTINUE"));
        flags = quint8(records[r][0]);
        at = 1;
      }
      const int width = (flags & 1) ? 2 : 1;
      if (at + width > records[r].size()) return Fail(QStringLiteral("character cut by a record end"));
      text += width == 2 ? QChar(U16(records[r], at)) : QChar(quint8(records[r][at]));
      at += width;
    }
    Strings << text;
  }
  // Every byte of every SST record must have been used by the strings it announced.
  if (r != records.size() - 1 || at != records[r].size()) return Fail(QStringLiteral("bytes after the last string"));
  return true;
}

bool TXlsReadBack::ReadSheet(const QByteArray& book, quint32 offset, TSheet* sheet) {
  qsizetype at = offset;
  bool first = true;
  while (true) {
    if (at + 4 > book.size()) return Fail(QStringLiteral("sheet ends without EOF"));
    const quint16 type = U16(book, at), length = U16(book, at + 2);
    if (at + 4 + length > book.size()) return Fail(QStringLiteral("sheet record past the end"));
    const QByteArray body = book.mid(at + 4, length);
    at += 4 + length;
    // The sheet's BOF must carry type 0x0010, a worksheet.
    if (first && (type != 0x0809 || length < 4 || U16(body, 2) != 0x0010)) return Fail(QStringLiteral("sheet BOF"));
    first = false;
    switch (type) {
    case 0x0200: // DIMENSIONS
      if (length != 14) return Fail(QStringLiteral("DIMENSIONS length"));
      // The row bound that is one past the last row is read at 4, and the matching column bound at
      // 10.
      sheet->Rows = int(U32(body, 4));
      sheet->Columns = U16(body, 10);
      break;
    case 0x00FD: { // LABELSST
      if (length != 10) return Fail(QStringLiteral("LABELSST length"));
      const quint32 index = U32(body, 6);
      if (index >= quint32(Strings.size())) return Fail(QStringLiteral("string index %1 of %2").arg(index).arg(Strings.size()));
      // For example, row 2, column 3 gives 2 << 8 | 3 = 515. A column over 255 would run into the
      // next row's keys, so it is refused.
      const quint32 key = quint32(U16(body, 0)) << 8 | U16(body, 2);
      if (sheet->Cells.contains(key) || U16(body, 2) > 255) return Fail(QStringLiteral("cell twice or past column 255"));
      sheet->Cells.insert(key, Strings[index]);
      break;
    }
    case 0x0203: { // NUMBER
      if (length != 14) return Fail(QStringLiteral("NUMBER length"));
      // The eight bytes at 6 are copied bit for bit into a double.
      const quint64 bits = qFromLittleEndian<quint64>(body.constData() + 6);
      double v;
      std::memcpy(&v, &bits, 8);
      const quint32 key = quint32(U16(body, 0)) << 8 | U16(body, 2);
      if (sheet->Cells.contains(key) || U16(body, 2) > 255) return Fail(QStringLiteral("cell twice or past column 255"));
      sheet->Cells.insert(key, v);
      break;
    }
    // EOF ends the sheet; records this reader does not know are skipped.
    case 0x000A:
      return true;
    default:
      break;
    }
  }
}
