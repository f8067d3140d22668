/*
 * Wraps minizip's unzip API around a file name or an open QIODevice, the latter through callbacks
 * that forward reads, seeks and position queries to the device. The archive has one current entry:
 * Locate picks it, UncompressedSize gives its header size, OpenEntry opens it and Read unpacks
 * from it. Locate and OpenEntry each close any open entry first, and the destructor closes entry
 * and archive.
 */
#include "core/ZipArchive.h"

#include <QFile>
#include <QIODevice>
#include <climits>
#include <minizip/unzip.h>

namespace {
// minizip's file functions over a Qt device: the device is opened by its owner, and minizip's
// "stream" is the device itself.
voidpf DeviceOpen(voidpf opaque, const void*, int) { return opaque; }
uLong DeviceRead(voidpf, voidpf stream, void* buf, uLong size) {
  const qint64 n = static_cast<QIODevice*>(stream)->read(static_cast<char*>(buf), qint64(size));
  // A device error becomes 0 bytes, which minizip sees as a short read.
  return n < 0 ? 0 : uLong(n);
}
uLong DeviceWrite(voidpf, voidpf, const void*, uLong) { return 0; }
ZPOS64_T DeviceTell(voidpf, voidpf stream) { return ZPOS64_T(static_cast<QIODevice*>(stream)->pos()); }
long DeviceSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* device = static_cast<QIODevice*>(stream);
  qint64 base = 0;
  if (origin == ZLIB_FILEFUNC_SEEK_CUR) base = device->pos();
  else if (origin == ZLIB_FILEFUNC_SEEK_END) base = device->size();
  // A seek whose target would not fit in qint64 is refused instead of letting base + offset
  // overflow.
  if (offset > ZPOS64_T(LLONG_MAX) - ZPOS64_T(qMax<qint64>(base, 0))) return -1;
  return device->seek(base + qint64(offset)) ? 0 : -1;
}
// The device is left open; it stays with its owner.
int DeviceClose(voidpf, voidpf) { return 0; }
int DeviceError(voidpf, voidpf) { return 0; }
} // namespace

TZipArchive::TZipArchive(const QString& FileName) { FZip = unzOpen64(QFile::encodeName(FileName).constData()); }

TZipArchive::TZipArchive(QIODevice* Device) {
  zlib_filefunc64_def functions{};
  functions.zopen64_file = DeviceOpen;
  functions.zread_file = DeviceRead;
  functions.zwrite_file = DeviceWrite;
  functions.ztell64_file = DeviceTell;
  functions.zseek64_file = DeviceSeek;
  functions.zclose_file = DeviceClose;
  functions.zerror_file = DeviceError;
  functions.opaque = Device;
  FZip = unzOpen2_64(Device, &functions);
}

TZipArchive::~TZipArchive() {
  CloseEntry();
  if (FZip) unzClose(FZip);
}

bool TZipArchive::Locate(const QString& Path) {
  CloseEntry();
  // 2: names compared without regard to case, as Excel and the packages' readers do
  return FZip && unzLocateFile(FZip, Path.toUtf8().constData(), 2) == UNZ_OK;
}

qint64 TZipArchive::UncompressedSize() {
  unz_file_info64 info{};
  if (!FZip || unzGetCurrentFileInfo64(FZip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return -1;
  return info.uncompressed_size > ZPOS64_T(LLONG_MAX) ? LLONG_MAX : qint64(info.uncompressed_size);
}

bool TZipArchive::OpenEntry() {
  CloseEntry();
  FEntryOpen = FZip && unzOpenCurrentFile(FZip) == UNZ_OK;
  return FEntryOpen;
}

qint64 TZipArchive::Read(char* Data, qint64 MaxSize) {
  if (!FEntryOpen) return -1;
  // unzReadCurrentFile takes an unsigned count, so each call asks for at most 1 MiB; a result of 0
  // means the entry is finished.
  const int n = unzReadCurrentFile(FZip, Data, unsigned(qMin<qint64>(MaxSize, 1 << 20)));
  return n < 0 ? -1 : n;
}

void TZipArchive::CloseEntry() {
  if (FEntryOpen) unzCloseCurrentFile(FZip);
  FEntryOpen = false;
}
