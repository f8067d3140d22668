#pragma once
#include <QString>
#include <QtGlobal>

class QIODevice;

// A zip package read entry by entry through minizip (the zip reader libxlsxwriter also uses: one
// copy of the zip functions in the program). Opened on a file name or on a device the caller
// keeps open for reading.
class TZipArchive {
public:
  explicit TZipArchive(const QString& FileName);
  explicit TZipArchive(QIODevice* Device);
  ~TZipArchive();
  TZipArchive(const TZipArchive&) = delete;
  TZipArchive& operator=(const TZipArchive&) = delete;

  bool IsOpen() const { return FZip != nullptr; }
  // Makes the entry called Path current (names compared without regard to case); false when
  // there is none.
  bool Locate(const QString& Path);
  // What the current entry says it unpacks to (a broken or hostile package may lie).
  qint64 UncompressedSize();
  // Opens the current entry for Read; false when it cannot be unpacked (damaged, encrypted).
  bool OpenEntry();
  // The next bytes of the open entry: 0 at its end, -1 on a damaged entry.
  qint64 Read(char* Data, qint64 MaxSize);
  void CloseEntry();

private:
  void* FZip = nullptr;
  bool FEntryOpen = false;
};
