// The QR code of the contact window, checked against the published worked example and by its
// structure (a reader finds a code by its finder patterns and reads its format bits).
#include "shell/QRCode.h"

#include <gtest/gtest.h>

namespace {
TEST(QRCode, ErrorCorrectionMatchesTheWorkedExample) {
  // "HELLO WORLD", version 1-M: the data codewords and their ten error-correction codewords
  const std::vector<quint8> data = {32, 91, 11, 120, 209, 114, 220, 77, 67, 64, 236, 17, 236, 17, 236, 17};
  const std::vector<quint8> ecc = {196, 35, 39, 119, 235, 215, 231, 226, 93, 23};
  EXPECT_EQ(TQRCode::ReedSolomon(data, 10), ecc);
}

TEST(QRCode, FormatAndVersionBitsMatchTheStandardTables) {
  EXPECT_EQ(TQRCode::FormatBits(0), 0b101010000010010);
  EXPECT_EQ(TQRCode::FormatBits(5), 0b100000011001110);
  EXPECT_EQ(TQRCode::VersionBits(7), 0b000111110010010100);
}

TEST(QRCode, SizeGrowsWithTheDataAndFindersSitInThreeCorners) {
  const TQRCode small = TQRCode::Encode("https://tavro.example.com/community/qq-group");
  EXPECT_EQ(small.Version(), 4); // 44 bytes do not fit the 44 codewords of 3-M with their header
  EXPECT_EQ(small.Size(), 33);
  EXPECT_EQ(TQRCode::Encode(QByteArray(200, 'x')).Version(), 10);
  EXPECT_EQ(TQRCode::Encode(QByteArray(300, 'x')).Size(), 0) << "too long for the versions we make";
  const int n = small.Size();
  for (const auto& [cx, cy] : {std::pair{3, 3}, std::pair{n - 4, 3}, std::pair{3, n - 4}}) {
    EXPECT_TRUE(small.Module(cx, cy));
    EXPECT_FALSE(small.Module(cx + 2, cy));
    EXPECT_TRUE(small.Module(cx + 3, cy));
  }
  EXPECT_TRUE(small.Module(8, n - 8)) << "the dark module";
  // the format bits next to the top-left finder carry the chosen mask
  int bits = 0;
  for (int i = 0; i <= 5; ++i) bits |= small.Module(8, i) << i;
  bits |= small.Module(8, 7) << 6;
  bits |= small.Module(8, 8) << 7;
  bits |= small.Module(7, 8) << 8;
  for (int i = 9; i < 15; ++i) bits |= small.Module(14 - i, 8) << i;
  EXPECT_EQ(bits, TQRCode::FormatBits(small.Mask()));
}
} // namespace
