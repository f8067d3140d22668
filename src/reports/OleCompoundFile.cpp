/*
 * Lays out and writes a compound file in one pass. AddStream only records each stream's name,
 * parts and total size. Write then gives every stream its sectors or mini sectors, sizes the mini
 * FAT, directory, FAT and DIFAT, builds the directory's balanced tree, and writes the header and
 * then each region in layout order. Every region is contiguous, so each chain is a run of
 * consecutive sector ids.
 */
#include "reports/OleCompoundFile.h"

#include <QtEndian>

#include <algorithm>
#include <vector>

namespace {

constexpr quint32 SectorSize = 512;
constexpr quint32 MiniSectorSize = 64;
// Streams of this size or more take regular sectors; smaller, non-empty ones take mini sectors.
constexpr quint32 MiniStreamCutoff = 4096;
constexpr quint32 IdsPerSector = SectorSize / 4;
// FAT sector ids held in the header itself; any further ones go to DIFAT sectors.
constexpr quint32 HeaderDifatEntries = 109;
constexpr quint32 DirEntrySize = 128;

// Markers stored in FAT and DIFAT entries in place of a sector id.
constexpr quint32 FreeSect = 0xFFFFFFFF;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FatSect = 0xFFFFFFFD;
constexpr quint32 DifSect = 0xFFFFFFFC;
constexpr quint32 NoStream = 0xFFFFFFFF;

constexpr quint8 TypeStream = 2;
constexpr quint8 TypeRoot = 5;
constexpr quint8 ColorRed = 0;
constexpr quint8 ColorBlack = 1;

// Rounds up: Ceil(4097, 512) is 9, and Ceil(0, 512) is 0.
quint32 Ceil(quint64 value, quint32 unit) { return quint32((value + unit - 1) / unit); }

void Put16(char* at, quint16 v) { qToLittleEndian(v, at); }
void Put32(char* at, quint32 v) { qToLittleEndian(v, at); }

// Links sectors start .. start+count-1 into one chain.
void Chain(std::vector<quint32>& table, quint32 start, quint32 count) {
  // Chain(t, 5, 3) sets t[5]=6, t[6]=7 and t[7]=EndOfChain; a count of 0 writes nothing.
  for (quint32 i = 0; i < count; ++i) table[start + i] = i + 1 < count ? start + i + 1 : EndOfChain;
}

QByteArray IdSectors(const std::vector<quint32>& ids) {
  // Each id becomes four little-endian bytes. Callers pad their tables to whole sectors first.
  QByteArray bytes(qsizetype(ids.size()) * 4, Qt::Uninitialized);
  for (size_t i = 0; i < ids.size(); ++i) Put32(bytes.data() + i * 4, ids[i]);
  return bytes;
}

struct TDirEntry {
  QString Name;
  quint8 Type = 0;
  quint8 Color = ColorBlack;
  quint32 Left = NoStream, Right = NoStream, Child = NoStream;
  quint32 Start = EndOfChain;
  quint64 Size = 0;
};

// A null entry gives an unused slot: zero name, type, start and size, and no siblings or child.
QByteArray DirEntryBytes(const TDirEntry* entry) {
  QByteArray bytes(DirEntrySize, '\0');
  char* p = bytes.data();
  if (entry) {
    // Names are cut to 31 UTF-16 units so that a terminating zero fits. The length counts that
    // terminator: "Book" stores 10.
    const QString name = entry->Name.left(31);
    for (qsizetype i = 0; i < name.size(); ++i) Put16(p + 2 * i, name[i].unicode());
    Put16(p + 64, quint16((name.size() + 1) * 2));
    p[66] = char(entry->Type);
    p[67] = char(entry->Color);
  }
  Put32(p + 68, entry ? entry->Left : NoStream);
  Put32(p + 72, entry ? entry->Right : NoStream);
  Put32(p + 76, entry ? entry->Child : NoStream);
  if (entry) {
    Put32(p + 116, entry->Start);
    Put32(p + 120, quint32(entry->Size));
    Put32(p + 124, quint32(entry->Size >> 32));
  }
  return bytes;
}

// Directory order: shorter names first, equal lengths by their upper-case characters.
bool DirLess(const QString& a, const QString& b) {
  // "Zz" sorts before "abc", and "abc" and "ABC" compare equal.
  if (a.size() != b.size()) return a.size() < b.size();
  for (qsizetype i = 0; i < a.size(); ++i) {
    const char16_t ua = a[i].toUpper().unicode(), ub = b[i].toUpper().unicode();
    if (ua != ub) return ua < ub;
  }
  return false;
}

// Builds a balanced search tree over sorted[lo, hi) and returns its root. Every level is full but
// the last, so the nodes of the last level are red when it is not full and all others black,
// which keeps the red-black rules readers may check.
quint32 BuildTree(std::vector<TDirEntry>& dir, const std::vector<quint32>& sorted, int lo, int hi, int depth, int redDepth) {
  if (lo >= hi) return NoStream;
  // For sorted [a, b, c], b becomes the root, with a on its left and c on its right.
  const int mid = (lo + hi) / 2;
  TDirEntry& node = dir[sorted[mid]];
  node.Color = depth == redDepth ? ColorRed : ColorBlack;
  node.Left = BuildTree(dir, sorted, lo, mid, depth + 1, redDepth);
  node.Right = BuildTree(dir, sorted, mid + 1, hi, depth + 1, redDepth);
  return sorted[mid];
}

class TSectorWriter {
public:
  explicit TSectorWriter(QIODevice& device) : FDevice(device) {}
  void Write(const QByteArray& bytes) {
    // After a failed write, later bytes are skipped but still counted, so padding keeps following
    // the planned layout.
    if (FOk && FDevice.write(bytes) != bytes.size()) FOk = false;
    FWritten += quint64(bytes.size());
  }
  void PadTo(quint32 unit) {
    // With 700 bytes written and a unit of 512, the rest is 188 and 324 zero bytes follow.
    const quint32 rest = quint32(FWritten % unit);
    if (rest) Write(QByteArray(unit - rest, '\0'));
  }
  bool Ok() const { return FOk; }

private:
  QIODevice& FDevice;
  quint64 FWritten = 0;
  bool FOk = true;
};

} // namespace

void TOleCompoundFile::AddStream(const QString& name, const QByteArrayList& parts) {
  TStream stream;
  stream.Name = name;
  stream.Parts = parts;
  for (const QByteArray& part : parts) stream.Size += quint64(part.size());
  FStreams.append(stream);
}

bool TOleCompoundFile::Write(QIODevice& device) const {
  const quint32 streamCount = quint32(FStreams.size());
  // Entry 0 is the root; stream i becomes entry i+1.
  std::vector<TDirEntry> dir(streamCount + 1);
  dir[0].Name = QStringLiteral("Root Entry");
  dir[0].Type = TypeRoot;

  // Sector layout: large streams, the mini stream, the mini FAT, the directory, the FAT, the DIFAT;
  // each one contiguous, so every chain simply counts upwards.
  quint32 nextSector = 0, nextMini = 0;
  std::vector<quint32> miniFat;
  for (quint32 i = 0; i < streamCount; ++i) {
    const TStream& stream = FStreams[i];
    TDirEntry& entry = dir[i + 1];
    entry.Name = stream.Name;
    entry.Type = TypeStream;
    entry.Size = stream.Size;
    // A 5000-byte stream takes 10 sectors. A 100-byte stream takes 2 mini sectors. A stream of
    // exactly 4096 bytes counts as large.
    if (stream.Size >= MiniStreamCutoff) {
      entry.Start = nextSector;
      nextSector += Ceil(stream.Size, SectorSize);
    } else if (stream.Size > 0) {
      const quint32 count = Ceil(stream.Size, MiniSectorSize);
      entry.Start = nextMini;
      miniFat.resize(nextMini + count);
      Chain(miniFat, nextMini, count);
      nextMini += count;
    }
  }
  // The mini stream is a stream of whole mini sectors, held in regular sectors and owned by the
  // root entry.
  const quint64 miniStreamSize = quint64(nextMini) * MiniSectorSize;
  const quint32 miniStreamSectors = Ceil(miniStreamSize, SectorSize);
  const quint32 miniStreamStart = nextSector;
  // With no small streams, the root keeps start EndOfChain and size 0.
  if (nextMini > 0) {
    dir[0].Start = miniStreamStart;
    dir[0].Size = miniStreamSize;
  }
  nextSector += miniStreamSectors;
  // The mini FAT needs no sectors when there are no small streams.
  const quint32 miniFatSectors = Ceil(quint64(miniFat.size()) * 4, SectorSize);
  const quint32 miniFatStart = nextSector;
  // Fills the last mini FAT sector with free ids so the table covers whole sectors.
  miniFat.resize(size_t(miniFatSectors) * IdsPerSector, FreeSect);
  nextSector += miniFatSectors;
  // Four entries fit in a sector, the root included: 5 streams give 6 entries and 2 sectors.
  const quint32 dirSectors = Ceil(quint64(dir.size()) * DirEntrySize, SectorSize);
  const quint32 dirStart = nextSector;
  nextSector += dirSectors;

  // The FAT also maps its own sectors and the DIFAT's, so grow both until they cover everything.
  quint32 fatSectors = Ceil(nextSector, IdsPerSector), difatSectors = 0;
  for (;;) {
    // Each DIFAT sector holds 127 FAT ids; its last slot links to the next DIFAT sector.
    difatSectors = fatSectors > HeaderDifatEntries ? Ceil(fatSectors - HeaderDifatEntries, IdsPerSector - 1) : 0;
    // With 128 sectors before the FAT, one FAT sector would have to cover 129 and so fails; the
    // count grows to 2, which covers 130, and the loop stops.
    const quint32 needed = Ceil(quint64(nextSector) + fatSectors + difatSectors, IdsPerSector);
    if (needed <= fatSectors) break;
    fatSectors = needed;
  }
  const quint32 fatStart = nextSector;
  const quint32 difatStart = fatStart + fatSectors;

  std::vector<quint32> fat(size_t(fatSectors) * IdsPerSector, FreeSect);
  for (quint32 i = 0; i < streamCount; ++i)
    if (dir[i + 1].Size >= MiniStreamCutoff) Chain(fat, dir[i + 1].Start, Ceil(dir[i + 1].Size, SectorSize));
  // An empty region has a count of 0 and so leaves no entries.
  Chain(fat, miniStreamStart, miniStreamSectors);
  Chain(fat, miniFatStart, miniFatSectors);
  Chain(fat, dirStart, dirSectors);
  // FAT and DIFAT sectors carry their markers rather than chains.
  for (quint32 i = 0; i < fatSectors; ++i) fat[fatStart + i] = FatSect;
  for (quint32 i = 0; i < difatSectors; ++i) fat[difatStart + i] = DifSect;

  std::vector<quint32> sorted;
  for (quint32 i = 1; i <= streamCount; ++i) sorted.push_back(i);
  // Only the stream entries are sorted; the root stays outside the tree.
  std::sort(sorted.begin(), sorted.end(), [&](quint32 a, quint32 b) { return DirLess(dir[a].Name, dir[b].Name); });
  int fullLevels = 0;
  while ((1u << (fullLevels + 1)) - 1 <= streamCount) ++fullLevels;
  // A perfect tree (1, 3, 7 ... streams) has no red level and gets -1. With 5 streams the two
  // nodes at depth 2 are red.
  const int redDepth = (1u << fullLevels) - 1 == streamCount ? -1 : fullLevels;
  // Every stream is a child of the root; with no streams the child stays NoStream.
  dir[0].Child = BuildTree(dir, sorted, 0, int(sorted.size()), 0, redDepth);

  QByteArray header(SectorSize, '\0');
  char* h = header.data();
  memcpy(h, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  Put16(h + 24, 0x003E); // minor version
  Put16(h + 26, 0x0003); // major version 3: 512-byte sectors
  Put16(h + 28, 0xFFFE); // little-endian
  Put16(h + 30, 9);      // sector size 2^9
  Put16(h + 32, 6);      // mini sector size 2^6
  Put32(h + 44, fatSectors);
  Put32(h + 48, dirStart);
  Put32(h + 56, MiniStreamCutoff);
  Put32(h + 60, miniFatSectors ? miniFatStart : EndOfChain);
  Put32(h + 64, miniFatSectors);
  Put32(h + 68, difatSectors ? difatStart : EndOfChain);
  Put32(h + 72, difatSectors);
  // The header lists the first 109 FAT sectors; its unused slots are free.
  for (quint32 i = 0; i < HeaderDifatEntries; ++i) Put32(h + 76 + 4 * i, i < fatSectors ? fatStart + i : FreeSect);

  TSectorWriter out(device);
  // Regions follow in exactly the order the layout assigned them, with large streams in the order
  // they were added.
  out.Write(header);
  for (quint32 i = 0; i < streamCount; ++i)
    if (FStreams[i].Size >= MiniStreamCutoff) {
      for (const QByteArray& part : FStreams[i].Parts) out.Write(part);
      // Each large stream is padded to a whole sector so the next one starts at its assigned
      // sector.
      out.PadTo(SectorSize);
    }
  for (quint32 i = 0; i < streamCount; ++i)
    if (FStreams[i].Size > 0 && FStreams[i].Size < MiniStreamCutoff) {
      for (const QByteArray& part : FStreams[i].Parts) out.Write(part);
      // Small streams are padded to 64 bytes, in the same order their mini sectors were assigned,
      // so each begins at its mini sector.
      out.PadTo(MiniSectorSize);
    }
  // Rounds the mini stream up to the whole sectors counted in miniStreamSectors.
  out.PadTo(SectorSize);
  out.Write(IdSectors(miniFat));
  for (const TDirEntry& entry : dir) out.Write(DirEntryBytes(&entry));
  // Fills the directory's last sector with unused entries.
  for (size_t i = dir.size(); i < size_t(dirSectors) * (SectorSize / DirEntrySize); ++i) out.Write(DirEntryBytes(nullptr));
  out.Write(IdSectors(fat));
  std::vector<quint32> difat(size_t(difatSectors) * IdsPerSector, FreeSect);
  for (quint32 i = HeaderDifatEntries; i < fatSectors; ++i) {
    const quint32 k = i - HeaderDifatEntries;
    // FAT sector k beyond the header's 109 goes to DIFAT sector k / 127, slot k % 127: with 111
    // FAT sectors, slots 0 and 1 of the first DIFAT sector.
    difat[(k / (IdsPerSector - 1)) * IdsPerSector + k % (IdsPerSector - 1)] = fatStart + i;
  }
  for (quint32 s = 0; s < difatSectors; ++s)
    difat[s * IdsPerSector + IdsPerSector - 1] = s + 1 < difatSectors ? difatStart + s + 1 : EndOfChain;
  out.Write(IdSectors(difat));
  return out.Ok();
}
