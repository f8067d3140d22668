#include "placement/PlacementText.h"

#include "core/Exceptions.h"

#include <cmath>

QString TPlacementText::GeneralFloat(double value) {
  if (value == 0) return QStringLiteral("0");
  // a whole amount below 10^15 reads the same in the general format as an integer, which is
  // far cheaper to write (salaries mostly are whole)
  if (std::fabs(value) < 1e15 && value == std::trunc(value)) return QString::number(qint64(value));
  return QString::number(value, 'g', 15);
}

QString TPlacementText::Fixed2(double value) { return QString::number(value, 'f', 2); }

QString TPlacementText::MatchModeText(int mode) {
  switch (mode) {
  case 0: return QStringLiteral("岗位优先");
  case 1: return QStringLiteral("部门优先");
  default: return QString();
  }
}

QString TPlacementText::AppendCaption() { return QStringLiteral("将数据附加到现有数据库"); }
QString TPlacementText::AutoMatchCaption() { return QStringLiteral("对导入的数据进行自动匹配"); }
QString TPlacementText::PlaceAfterImportCaption() { return QStringLiteral("导入后按套档规则计算薪酬"); }
