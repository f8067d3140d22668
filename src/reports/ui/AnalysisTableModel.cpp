/*
 * Adapts an IExportSource to a Qt table model over a window of its rows. SetSource sets the
 * source, the first row and the count, and every row the view asks for is shifted by FFirst before
 * it reaches the source. Percent columns pass through ShownText, numeric columns align right, and
 * the optional RowColours callback receives source row numbers and colours backgrounds and texts.
 * The model also answers as an IExportSource itself, so a printout reads the same shifted,
 * formatted texts the view shows.
 */
#include "reports/ui/AnalysisTableModel.h"

#include "reports/ExportText.h"

TAnalysisTableModel::TAnalysisTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// The reset brackets the field changes so attached views drop their cached rows, and switching
// source or window never leaves stale indexes behind.
void TAnalysisTableModel::SetSource(const IExportSource* source, int first, int count) {
  beginResetModel();
  FSource = source;
  FFirst = first;
  FCount = count;
  endResetModel();
}

// An empty reset for when the source's rows changed in place: views ask again for counts and
// texts.
void TAnalysisTableModel::Reload() {
  beginResetModel();
  endResetModel();
}

// Text that does not parse as a plain number comes back unchanged. For example "0.9523" becomes
// 95.23 and shows as "95.23%", while "-0.00001" rounds to "-0.00" and shows as "0.00%".
QString TAnalysisTableModel::ShownText(const QString& text, bool percent) {
  double value = 0;
  if (!percent || !ExportText::ParsePlainNumber(text, &value)) return text;
  QString shown = QString::number(value * 100, 'f', 2);
  if (shown == QLatin1String("-0.00")) shown = QStringLiteral("0.00");
  return shown + '%';
}

// Example: with 10 source rows and FFirst 9, rest is 1, so a count of -1 or of 5 both give 1 row.
// An FFirst past the end gives 0, not a negative count.
int TAnalysisTableModel::RowCount() const {
  if (!FSource) return 0;
  const int rest = qMax(0, FSource->RowCount() - FFirst);
  return FCount < 0 ? rest : qMin(FCount, rest);
}

int TAnalysisTableModel::ColumnCount() const { return FSource ? FSource->ColumnCount() : 0; }

QString TAnalysisTableModel::ColumnTitle(int col) const { return FSource ? FSource->ColumnTitle(col) : QString(); }

QString TAnalysisTableModel::CellText(int row, int col) const {
  if (!FSource || row < 0 || row >= RowCount()) return QString();
  return ShownText(FSource->CellText(FFirst + row, col), FSource->ColumnIsPercent(col));
}

bool TAnalysisTableModel::ColumnIsNumeric(int col) const { return FSource && FSource->ColumnIsNumeric(col); }

int TAnalysisTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : RowCount(); }

int TAnalysisTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount(); }

QVariant TAnalysisTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !FSource) return QVariant();
  switch (role) {
  case Qt::DisplayRole:
    return CellText(index.row(), index.column());
  case Qt::TextAlignmentRole:
    return QVariant::fromValue(Qt::AlignVCenter | (ColumnIsNumeric(index.column()) ? Qt::AlignRight : Qt::AlignLeft));
  case Qt::BackgroundRole:
  case Qt::ForegroundRole: {
    if (!RowColours) return QVariant();
    const QPair<QColor, QColor> colours = RowColours(FFirst + index.row());
    const QColor& c = role == Qt::BackgroundRole ? colours.first : colours.second;
    return c.isValid() ? QVariant(c) : QVariant();
  }
  default:
    return QVariant();
  }
}

QVariant TAnalysisTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  if (orientation == Qt::Horizontal) return ColumnTitle(section);
  return section + 1;
}
