/*
 * Checks two kinds of TDMSys helper. ReadTextFileAuto must choose the text encoding of a file.
 * FillColumnLists and FillComboItems must load query rows into grid pick lists and combo items.
 */
#include "core/Exceptions.h"
#include "core/MemoryControls.h"
#include "core/UDMSys.h"
#include "ScriptedUiServices.h"
#include "platform/TextCodec.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

// The same text written with a UTF-8 BOM, as plain UTF-8 and as GBK must read back identically. An
// empty file gives a null QString, and a missing file throws EInOutError.
TEST(ReadTextFileAuto, Utf8BomPlainUtf8AndGbkReadTheSame) {
  QTemporaryDir dir;
  const QString text = QStringLiteral("工号,姓名,部门\r\nA001,张三,财务部\r\n");
  WriteAll(dir.filePath("bom.csv"), "\xEF\xBB\xBF" + text.toUtf8());
  WriteAll(dir.filePath("plain.csv"), text.toUtf8());
  WriteAll(dir.filePath("gbk.csv"), TextCodec::EncodeGbk(text));
  WriteAll(dir.filePath("empty.csv"), "");
  EXPECT_EQ(TDMSys::ReadTextFileAuto(dir.filePath("bom.csv")), text);
  EXPECT_EQ(TDMSys::ReadTextFileAuto(dir.filePath("plain.csv")), text);
  EXPECT_EQ(TDMSys::ReadTextFileAuto(dir.filePath("gbk.csv")), text);
  EXPECT_EQ(TDMSys::ReadTextFileAuto(dir.filePath("empty.csv")), QString());
  // a UTF-8 file whose last character is cut is decoded as GBK as a whole
  const QByteArray cut = QStringLiteral("张三").toUtf8().chopped(1);
  // 张三 is six bytes in UTF-8. Chopping one leaves five bytes that are not valid UTF-8, so the
  // expected text is the GBK decoding of those five bytes.
  WriteAll(dir.filePath("cut.csv"), cut);
  EXPECT_EQ(TDMSys::ReadTextFileAuto(dir.filePath("cut.csv")), TextCodec::DecodeGbk(cut));
  EXPECT_THROW(TDMSys::ReadTextFileAuto(dir.filePath("missing.csv")), EInOutError);
}

// A query with no rows leaves the column's earlier item as it was. With rows, column 2 ends with
// four pick entries to three keys. Column 1, filled without a key field, gets three entries and an
// empty key list.
TEST(FillLists, ColumnListsAndComboItems) {
  TTempDataDir dir;
  dir.InstallScripts();
  TScriptedUiServices ui;
  TDMSys dm(&ui);
  ASSERT_TRUE(dm.DataModuleCreate());
  TMemoryDataGrid grid(4);
  grid.PickLists[2] << "kept";
  dm.FillColumnLists("select id, calc_name from tavro_calc_rule where id < 0", &grid, 2, "id", "calc_name");
  EXPECT_EQ(grid.PickLists[2], QStringList({"kept"})) << "no rows leaves the lists as they were";
  dm.FillColumnLists("select id, calc_name from tavro_calc_rule order by id", &grid, 2, "id", "calc_name");
  EXPECT_EQ(grid.PickLists[2].size(), 4);
  EXPECT_EQ(grid.KeyLists[2], QStringList({"1", "2", "3"}));
  EXPECT_EQ(grid.PickLists[2][1], "就近向上靠档");
  dm.FillColumnLists("select calc_name from tavro_calc_rule order by id", &grid, 1, "", "calc_name");
  EXPECT_EQ(grid.PickLists[1].size(), 3);
  EXPECT_TRUE(grid.KeyLists[1].isEmpty());

  // The lookup combo gets items and keys, the plain combo items only, and the combo of another
  // kind nothing.
  TMemoryCombo lookup(TComboKind::LookupCombo), plain(TComboKind::PlainCombo), other(TComboKind::Other);
  const QString sql = "select id, calc_name from tavro_calc_rule order by id";
  dm.FillComboItems(&lookup, sql, "id", "calc_name");
  dm.FillComboItems(&plain, sql, "id", "calc_name");
  dm.FillComboItems(&other, sql, "id", "calc_name");
  EXPECT_EQ(lookup.Items.size(), 3);
  EXPECT_EQ(lookup.KeyItems, QStringList({"1", "2", "3"}));
  EXPECT_EQ(plain.Items.size(), 3);
  EXPECT_TRUE(plain.KeyItems.isEmpty());
  EXPECT_TRUE(other.Items.isEmpty());
}
