#include "platform/TextCodec.h"

#include <gtest/gtest.h>

TEST(TextCodec, Utf8StructureCheck) {
  struct TCase {
    QByteArray Bytes;
    bool Valid;
  } cases[] = {
      {"", true},
      {"abc", true},
      {QByteArray("中文"), true},
      {QByteArray("\xE4\xB8"), false},          // cut in the middle of a character
      {QByteArray("a\xE4\xB8\xAD\xE6"), false}, // last character cut
      {QByteArray("\x80"), false},              // stray continuation byte
      {QByteArray("\xF8\x88\x80\x80\x80"), false},
      {QByteArray("\xC0\x80"), true},           // overlong form passes, as it always did
      {QByteArray("\xED\xA0\x80"), true},       // encoded surrogate passes
      {QByteArray("\xD6\xD0\xCE\xC4"), false},  // "中文" in GBK
  };
  for (const TCase& c : cases) EXPECT_EQ(TextCodec::IsValidUTF8(c.Bytes, 0, c.Bytes.size()), c.Valid) << c.Bytes.toHex().constData();
  // only the given range counts
  const QByteArray mixed("ab\xE4\xB8\xAD");
  EXPECT_TRUE(TextCodec::IsValidUTF8(mixed, 0, 2));
  EXPECT_FALSE(TextCodec::IsValidUTF8(mixed, 0, 4));
}

TEST(TextCodec, GbkRoundTrip) {
  const QString text = QStringLiteral("部门,岗位,薪资 ABC 123");
  const QByteArray gbk = TextCodec::EncodeGbk(text);
  EXPECT_EQ(gbk.left(4), QByteArray("\xB2\xBF\xC3\xC5"));
  EXPECT_EQ(TextCodec::DecodeGbk(gbk), text);
}
