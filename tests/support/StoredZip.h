#pragma once
// A zip package of stored (uncompressed) entries, for tests and fuzz targets that build the
// workbooks they read. Kept apart from the program's zip reader on purpose: a package the reader
// did not write itself.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QtEndian>
#include <zlib.h>

inline QByteArray StoredZip(const QList<QPair<QString, QByteArray>>& entries) {
  auto u16 = [](QByteArray& out, quint16 v) { const quint16 le = qToLittleEndian(v); out.append(reinterpret_cast<const char*>(&le), 2); };
  auto u32 = [](QByteArray& out, quint32 v) { const quint32 le = qToLittleEndian(v); out.append(reinterpret_cast<const char*>(&le), 4); };
  QByteArray zip, central;
  for (const auto& entry : entries) {
    const QByteArray name = entry.first.toUtf8();
    const QByteArray& data = entry.second;
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
    const quint32 offset = quint32(zip.size());
    for (QByteArray* out : {&zip, &central}) {
      const bool local = out == &zip;
      u32(*out, local ? 0x04034b50 : 0x02014b50);
      if (!local) u16(*out, 20); // made by
      u16(*out, 20);             // needed to extract
      u16(*out, 0x0800);         // names in UTF-8
      u16(*out, 0);              // stored
      u16(*out, 0);              // time
      u16(*out, 0x21);           // date: 1980-01-01
      u32(*out, crc);
      u32(*out, quint32(data.size()));
      u32(*out, quint32(data.size()));
      u16(*out, quint16(name.size()));
      u16(*out, 0); // extra
      if (!local) {
        u16(*out, 0); // comment
        u16(*out, 0); // disk
        u16(*out, 0); // internal attributes
        u32(*out, 0); // external attributes
        u32(*out, offset);
      }
      out->append(name);
    }
    zip.append(data);
  }
  const quint32 centralOffset = quint32(zip.size());
  zip.append(central);
  u32(zip, 0x06054b50);
  u16(zip, 0);
  u16(zip, 0);
  u16(zip, quint16(entries.size()));
  u16(zip, quint16(entries.size()));
  u32(zip, quint32(central.size()));
  u32(zip, centralOffset);
  u16(zip, 0);
  return zip;
}
