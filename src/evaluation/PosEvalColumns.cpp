/*
 * Holds the evaluation grid's columns as one ordered list, built on first use and shared for the
 * program's run, each entry pairing a field name with a title and three flags. A title may carry a
 * band over the column's own title, split at the first '|': "影响|影响(1-5)" is band "影响" over
 * "影响(1-5)". BandOf and OwnTitle take the two halves; a title without a bar has no band and is its
 * own title.
 */
#include "evaluation/PosEvalColumns.h"

const QList<TPosEvalColumns::TColumn>& TPosEvalColumns::Columns() {
  static const QList<TColumn> columns = {
      {QStringLiteral("pos_code"), QStringLiteral("岗位编号"), true, false, false},
      {QStringLiteral("pos_name"), QStringLiteral("岗位名称"), false, false, false},
      {QStringLiteral("dept_id"), QStringLiteral("所属部门"), false, false, false},
      {QStringLiteral("pos_class"), QStringLiteral("岗位类别"), false, false, false},
      {QStringLiteral("impact"), QStringLiteral("影响|影响(1-5)"), true, true, true},
      {QStringLiteral("contribution"), QStringLiteral("影响|贡献(1-5)"), true, true, true},
      {QStringLiteral("communication"), QStringLiteral("沟通|沟通(1-5)"), true, true, true},
      {QStringLiteral("frame"), QStringLiteral("沟通|框架(1-4)"), true, true, true},
      {QStringLiteral("innovation"), QStringLiteral("创新|创新(1-6)"), true, true, true},
      {QStringLiteral("complexity"), QStringLiteral("创新|复杂性(1-4)"), true, true, true},
      {QStringLiteral("knowledge"), QStringLiteral("知识|知识(1-8)"), true, true, true},
      {QStringLiteral("team"), QStringLiteral("知识|团队(1-3)"), true, true, true},
      {QStringLiteral("breadth"), QStringLiteral("知识|范围(1-3)"), true, true, true},
      {QStringLiteral("fatalness"), QStringLiteral("危险(可选)|危险(0-3)"), true, true, true},
      {QStringLiteral("environment"), QStringLiteral("危险(可选)|环境(1-3)"), true, true, true},
      {QStringLiteral("total"), QStringLiteral("总分"), true, false, true},
      {QStringLiteral("sal_grade"), QStringLiteral("职级"), true, false, false},
  };
  return columns;
}

// Finds a column by field name, case ignored; -1 for an unknown name, otherwise the list position
// that FillPosEvalExport compares with DeptColumn.
int TPosEvalColumns::IndexOf(const QString& fieldName) {
  const QList<TColumn>& columns = Columns();
  for (int i = 0; i < columns.size(); ++i)
    if (columns[i].FieldName.compare(fieldName, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QString TPosEvalColumns::BandOf(const TColumn& column) {
  const qsizetype bar = column.Title.indexOf('|');
  return bar < 0 ? QString() : column.Title.left(bar);
}

QString TPosEvalColumns::OwnTitle(const TColumn& column) {
  const qsizetype bar = column.Title.indexOf('|');
  return bar < 0 ? column.Title : column.Title.mid(bar + 1);
}
