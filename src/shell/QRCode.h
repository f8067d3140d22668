#pragma once
#include <QByteArray>
#include <vector>

// A QR code (model 2, byte mode, error correction level M, versions 1 to 10), enough for the
// address of the users' group on the contact window. Encode picks the smallest version and the
// mask with the lowest penalty, as readers expect.
class TQRCode {
public:
  static TQRCode Encode(const QByteArray& data); // an empty code (size 0) when the data does not fit
  int Size() const;
  int Version() const;
  int Mask() const;
  bool Module(int x, int y) const; // true = dark

  // The building blocks, open for the tests.
  static std::vector<quint8> ReedSolomon(const std::vector<quint8>& data, int degree);
  static int FormatBits(int mask); // the 15 format bits of level M with this mask
  static int VersionBits(int version);

private:
  void Build(int version, const std::vector<quint8>& codewords);
  void DrawFunctionPatterns();
  void DrawFinder(int cx, int cy);
  void DrawAlignment(int cx, int cy);
  void DrawFormat(int mask);
  void DrawVersion();
  void DrawCodewords(const std::vector<quint8>& codewords);
  void ApplyMask(int mask);
  long Penalty() const;
  void SetFunction(int x, int y, bool dark);
  bool At(int x, int y) const;

  int FVersion = 0;
  int FSize = 0;
  int FMask = -1;
  std::vector<char> FModules;
  std::vector<char> FFunction;
};
