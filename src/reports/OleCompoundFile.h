#pragma once
#include <QByteArrayList>
#include <QIODevice>
#include <QList>
#include <QString>

// Writes a compound document (the container of Office 97-2003 files, version 3 with 512-byte
// sectors) holding streams in its root storage. Streams under 4096 bytes go to the mini stream as
// the format demands; the FAT is extended through DIFAT sectors when it needs more than 109 sectors.
class TOleCompoundFile {
public:
  // The parts of a stream are written one after another, so callers need not join large buffers.
  // Names are at most 31 characters and unique.
  void AddStream(const QString& name, const QByteArrayList& parts);
  bool Write(QIODevice& device) const; // false when the device fails

private:
  struct TStream {
    QString Name;
    QByteArrayList Parts;
    quint64 Size = 0;
  };
  QList<TStream> FStreams;
};
