/*
 * Turns bytes into a QR symbol in a fixed pipeline. Encode picks the smallest version whose
 * level-M data capacity holds the byte-mode stream, builds and pads the bit stream, splits it into
 * blocks, appends Reed–Solomon correction to each block and interleaves them. Build then fills a
 * FSize×FSize grid: the function patterns go in first and are flagged in FFunction, so
 * DrawCodewords and ApplyMask leave them alone. The codewords follow in zigzag order. Each of the
 * eight masks is scored by Penalty, and the cheapest is kept. FModules and FFunction hold one char
 * per module, row-major at y*FSize+x.
 */
#include "shell/QRCode.h"

#include <cstdlib>

namespace {
// Level M: all codewords of the symbol, error-correction codewords per block, blocks.
struct TVersionInfo {
  int Total;
  int EccPerBlock;
  int Blocks;
};
const TVersionInfo kLevelM[11] = {{0, 0, 0},     {26, 10, 1},  {44, 16, 1},  {70, 26, 1},  {100, 18, 2}, {134, 24, 2},
                                  {172, 16, 4}, {196, 18, 4}, {242, 22, 4}, {292, 22, 5}, {346, 26, 5}};
const int kAlign[11][3] = {{0}, {0}, {6, 18}, {6, 22}, {6, 26}, {6, 30}, {6, 34}, {6, 22, 38}, {6, 24, 42}, {6, 26, 46}, {6, 28, 50}};
int AlignCount(int version) { return version == 1 ? 0 : version < 7 ? 2 : 3; }

// Shift-and-add multiplication in GF(256), taking y's highest bit first. Each step doubles z,
// reduces it by 0x11D when it passes 8 bits, and adds x when y's bit is set. Example:
// Multiply(0x80, 2) doubles 0x80 to 0x100, which reduces to 0x1D.
quint8 Multiply(quint8 x, quint8 y) {
  int z = 0;
  for (int i = 7; i >= 0; --i) {
    z = (z << 1) ^ ((z >> 7) * 0x11D);
    z ^= ((y >> i) & 1) * x;
  }
  return quint8(z);
}

// All codewords minus the correction codewords of every block. Example: version 1 gives 26 − 10 ×
// 1 = 16, and version 10 gives 346 − 26 × 5 = 216.
int DataCodewords(int version) {
  const TVersionInfo& v = kLevelM[version];
  return v.Total - v.EccPerBlock * v.Blocks;
}

bool Bit(long x, int i) { return ((x >> i) & 1) != 0; }

bool MaskBit(int mask, int x, int y) {
  switch (mask) {
  case 0: return (x + y) % 2 == 0;
  case 1: return y % 2 == 0;
  case 2: return x % 3 == 0;
  case 3: return (x + y) % 3 == 0;
  case 4: return (x / 3 + y / 2) % 2 == 0;
  case 5: return x * y % 2 + x * y % 3 == 0;
  case 6: return (x * y % 2 + x * y % 3) % 2 == 0;
  default: return ((x + y) % 2 + x * y % 3) % 2 == 0;
  }
}
} // namespace

std::vector<quint8> TQRCode::ReedSolomon(const std::vector<quint8>& data, int degree) {
  // generator polynomial with the roots 2^0 … 2^(degree-1), highest term implied
  std::vector<quint8> divisor(size_t(degree), 0);
  divisor.back() = 1;
  quint8 root = 1;
  for (int i = 0; i < degree; ++i) {
    for (size_t j = 0; j < divisor.size(); ++j) {
      divisor[j] = Multiply(divisor[j], root);
      if (j + 1 < divisor.size()) divisor[j] ^= divisor[j + 1];
    }
    root = Multiply(root, 0x02);
  }
  // Long division by shifting. Each data byte XOR the leading remainder byte gives the factor, the
  // remainder moves up one place, and factor × divisor is added in. With degree 1, data {a, b}
  // leaves {a ^ b}.
  std::vector<quint8> result(size_t(degree), 0);
  for (quint8 b : data) {
    const quint8 factor = b ^ result.front();
    result.erase(result.begin());
    result.push_back(0);
    for (size_t i = 0; i < result.size(); ++i) result[i] ^= Multiply(divisor[i], factor);
  }
  return result;
}

int TQRCode::FormatBits(int mask) {
  // The five data bits are the two level bits above the three mask bits. Ten BCH remainder bits
  // follow, and the 15-bit word is XORed with 0x5412. Example: mask 0 has data 0 and remainder 0,
  // so the result is 0x5412 itself.
  const int data = (0 << 3) | mask; // level M is 00
  int rem = data;
  for (int i = 0; i < 10; ++i) rem = (rem << 1) ^ ((rem >> 9) * 0x537);
  return ((data << 10) | rem) ^ 0x5412;
}

int TQRCode::VersionBits(int version) {
  int rem = version;
  for (int i = 0; i < 12; ++i) rem = (rem << 1) ^ ((rem >> 11) * 0x1F25);
  return (version << 12) | rem;
}

TQRCode TQRCode::Encode(const QByteArray& data) {
  TQRCode code;
  int version = 1;
  // Finds the smallest version whose data bits hold the 4-bit mode, the count and the bytes.
  // Example: version 1 has 16 × 8 = 128 bits, so 4 + 8 + 8n ≤ 128 fits up to 14 bytes, and 15
  // bytes go to version 2.
  for (; version <= 10; ++version) {
    const int countBits = version < 10 ? 8 : 16;
    if (4 + countBits + 8 * data.size() <= DataCodewords(version) * 8) break;
  }
  if (version > 10) return code;
  // bit stream: byte mode, count, data, terminator, padding
  std::vector<bool> bits;
  auto put = [&bits](long value, int n) {
    for (int i = n - 1; i >= 0; --i) bits.push_back(Bit(value, i));
  };
  put(0x4, 4);
  put(data.size(), version < 10 ? 8 : 16);
  for (char c : data) put(quint8(c), 8);
  const size_t capacity = size_t(DataCodewords(version)) * 8;
  put(0, int(qMin<size_t>(4, capacity - bits.size())));
  put(0, int((8 - bits.size() % 8) % 8));
  for (quint8 pad = 0xEC; bits.size() < capacity; pad ^= 0xEC ^ 0x11) put(pad, 8);
  std::vector<quint8> dataWords(bits.size() / 8, 0);
  for (size_t i = 0; i < bits.size(); ++i)
    if (bits[i]) dataWords[i >> 3] |= quint8(1 << (7 - (i & 7)));

  // blocks with their error correction, then interleaved
  const TVersionInfo& info = kLevelM[version];
  // When Total is not a multiple of Blocks, the last blocks take one extra data codeword. Example:
  // version 9 has 292 % 5 = 2, giving 3 short blocks of 58 − 22 = 36 data codewords and 2 long
  // ones of 37, 182 in all.
  const int shortBlocks = info.Blocks - info.Total % info.Blocks;
  const int shortLen = info.Total / info.Blocks;
  std::vector<std::vector<quint8>> blocks;
  size_t k = 0;
  for (int i = 0; i < info.Blocks; ++i) {
    const size_t len = size_t(shortLen - info.EccPerBlock + (i < shortBlocks ? 0 : 1));
    std::vector<quint8> block(dataWords.begin() + long(k), dataWords.begin() + long(k + len));
    k += len;
    const std::vector<quint8> ecc = ReedSolomon(block, info.EccPerBlock);
    // A zero placeholder makes short blocks as long as long ones, so every correction byte sits at
    // the same index in all blocks. The interleaving loop drops these placeholders by reading
    // index shortLen − EccPerBlock only from long blocks.
    if (i < shortBlocks) block.push_back(0);
    block.insert(block.end(), ecc.begin(), ecc.end());
    blocks.push_back(block);
  }
  std::vector<quint8> codewords;
  for (size_t i = 0; i < blocks[0].size(); ++i)
    for (size_t j = 0; j < blocks.size(); ++j)
      if (i != size_t(shortLen - info.EccPerBlock) || int(j) >= shortBlocks) codewords.push_back(blocks[j][i]);
  code.Build(version, codewords);
  return code;
}

void TQRCode::Build(int version, const std::vector<quint8>& codewords) {
  FVersion = version;
  FSize = version * 4 + 17;
  FModules.assign(size_t(FSize * FSize), 0);
  FFunction.assign(size_t(FSize * FSize), 0);
  DrawFunctionPatterns();
  DrawCodewords(codewords);
  long best = -1;
  // Each mask is applied and scored with its own format bits in place, then removed again. Only a
  // strictly lower penalty replaces the choice, so ties keep the lower mask number.
  for (int mask = 0; mask < 8; ++mask) {
    ApplyMask(mask);
    DrawFormat(mask);
    const long penalty = Penalty();
    if (best < 0 || penalty < best) {
      best = penalty;
      FMask = mask;
    }
    ApplyMask(mask); // the mask is its own inverse
  }
  ApplyMask(FMask);
  DrawFormat(FMask);
}

int TQRCode::Size() const { return FSize; }
int TQRCode::Version() const { return FVersion; }
int TQRCode::Mask() const { return FMask; }
bool TQRCode::Module(int x, int y) const { return x >= 0 && y >= 0 && x < FSize && y < FSize && At(x, y); }
bool TQRCode::At(int x, int y) const { return FModules[size_t(y * FSize + x)] != 0; }

void TQRCode::SetFunction(int x, int y, bool dark) {
  FModules[size_t(y * FSize + x)] = dark;
  FFunction[size_t(y * FSize + x)] = 1;
}

void TQRCode::DrawFunctionPatterns() {
  for (int i = 0; i < FSize; ++i) {
    SetFunction(6, i, i % 2 == 0);
    SetFunction(i, 6, i % 2 == 0);
  }
  DrawFinder(3, 3);
  DrawFinder(FSize - 4, 3);
  DrawFinder(3, FSize - 4);
  const int n = AlignCount(FVersion);
  // Positions in the three finder corners are skipped. Example: version 2 has centres {6, 18}, so
  // only the pattern at (18, 18) is drawn.
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (!((i == 0 && j == 0) || (i == 0 && j == n - 1) || (i == n - 1 && j == 0))) DrawAlignment(kAlign[FVersion][i], kAlign[FVersion][j]);
  DrawFormat(0); // reserves the format areas; the real bits come with the mask
  DrawVersion();
}

void TQRCode::DrawFinder(int cx, int cy) {
  for (int dy = -4; dy <= 4; ++dy)
    for (int dx = -4; dx <= 4; ++dx) {
      const int dist = qMax(std::abs(dx), std::abs(dy));
      const int x = cx + dx, y = cy + dy;
      if (x >= 0 && x < FSize && y >= 0 && y < FSize) SetFunction(x, y, dist != 2 && dist != 4);
    }
}

void TQRCode::DrawAlignment(int cx, int cy) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) SetFunction(cx + dx, cy + dy, qMax(std::abs(dx), std::abs(dy)) != 1);
}

void TQRCode::DrawFormat(int mask) {
  const int bits = FormatBits(mask);
  // The 15 bits are written twice. One copy goes around the top-left finder; the other is split
  // between the row below the top-right finder and the column beside the bottom-left one.
  for (int i = 0; i <= 5; ++i) SetFunction(8, i, Bit(bits, i));
  SetFunction(8, 7, Bit(bits, 6));
  SetFunction(8, 8, Bit(bits, 7));
  SetFunction(7, 8, Bit(bits, 8));
  for (int i = 9; i < 15; ++i) SetFunction(14 - i, 8, Bit(bits, i));
  for (int i = 0; i < 8; ++i) SetFunction(FSize - 1 - i, 8, Bit(bits, i));
  for (int i = 8; i < 15; ++i) SetFunction(8, FSize - 15 + i, Bit(bits, i));
  SetFunction(8, FSize - 8, true); // the dark module
}

void TQRCode::DrawVersion() {
  if (FVersion < 7) return;
  const int bits = VersionBits(FVersion);
  for (int i = 0; i < 18; ++i) {
    const bool dark = Bit(bits, i);
    // Each bit lands on two mirrored modules: a block 3 wide and 6 tall near the top right, and
    // its transpose near the bottom left.
    const int a = FSize - 11 + i % 3, b = i / 3;
    SetFunction(a, b, dark);
    SetFunction(b, a, dark);
  }
}

void TQRCode::DrawCodewords(const std::vector<quint8>& codewords) {
  size_t i = 0;
  const size_t total = codewords.size() * 8;
  // Column pairs run leftward from the right edge, skipping column 6. For version 1 the pairs
  // start at 20, 18, …, 8, then 5, 3, 1. The direction test makes 20 go upward and then
  // alternates, and the skip to 5 keeps that alternation going.
  for (int right = FSize - 1; right >= 1; right -= 2) {
    if (right == 6) right = 5; // the vertical timing pattern
    for (int vert = 0; vert < FSize; ++vert)
      for (int j = 0; j < 2; ++j) {
        const int x = right - j;
        const bool upward = ((right + 1) & 2) == 0;
        const int y = upward ? FSize - 1 - vert : vert;
        if (!FFunction[size_t(y * FSize + x)] && i < total) {
          FModules[size_t(y * FSize + x)] = Bit(codewords[i >> 3], 7 - int(i & 7));
          ++i;
        }
      }
  }
}

void TQRCode::ApplyMask(int mask) {
  for (int y = 0; y < FSize; ++y)
    for (int x = 0; x < FSize; ++x)
      if (!FFunction[size_t(y * FSize + x)] && MaskBit(mask, x, y)) FModules[size_t(y * FSize + x)] ^= 1;
}

long TQRCode::Penalty() const {
  long result = 0;
  // runs of five or more in rows and columns
  for (int pass = 0; pass < 2; ++pass)
    for (int a = 0; a < FSize; ++a) {
      int run = 0;
      bool colour = false;
      for (int b = 0; b < FSize; ++b) {
        const bool m = pass == 0 ? At(b, a) : At(a, b);
        if (b > 0 && m == colour) {
          ++run;
        } else {
          // A run of n ≥ 5 costs 3 + (n − 5), so a run of 7 costs 5. A run is settled when the
          // colour changes, and once more at the end of the line.
          if (run >= 5) result += 3 + (run - 5);
          colour = m;
          run = 1;
        }
      }
      if (run >= 5) result += 3 + (run - 5);
    }
  // 2×2 blocks of one colour
  for (int y = 0; y + 1 < FSize; ++y)
    for (int x = 0; x + 1 < FSize; ++x) {
      const bool c = At(x, y);
      if (c == At(x + 1, y) && c == At(x, y + 1) && c == At(x + 1, y + 1)) result += 3;
    }
  // finder-like patterns 1011101 with four light modules on either side
  static const bool kPattern[11] = {1, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0};
  for (int pass = 0; pass < 2; ++pass)
    for (int a = 0; a < FSize; ++a)
      for (int b = 0; b + 11 <= FSize; ++b) {
        bool forward = true, backward = true;
        for (int i = 0; i < 11; ++i) {
          const bool m = pass == 0 ? At(b + i, a) : At(a, b + i);
          forward &= m == kPattern[i];
          backward &= m == kPattern[10 - i];
        }
        result += (forward ? 40 : 0) + (backward ? 40 : 0);
      }
  // balance of dark and light
  long dark = 0;
  for (char m : FModules) dark += m;
  const long total = long(FSize) * FSize;
  // k is ceil(20 × |dark/total − 1/2|) − 1, the number of full 5% steps away from half dark.
  // Example: 265 dark modules of 441 give |5300 − 4410| = 890, then (890 + 440) / 441 = 3, so k =
  // 2 and the penalty grows by 20.
  const long k = (std::labs(dark * 20 - total * 10) + total - 1) / total - 1;
  result += k * 10;
  return result;
}
