#include "evaluation/ui/PosEvalGrid.h"

#include "core/Exceptions.h"
#include "core/UDMSys.h"
#include "core/Ulogs.h"
#include "evaluation/PosEvalColumns.h"
#include "platform/IUiServices.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QScopeGuard>
#include <QTimer>

const QString TPosEvalGrid::DeptRefusedMessage = QStringLiteral("输入的值不在下拉列表中，请重新输入！");

namespace {
QString EditorText(QWidget* editor) {
  if (auto* combo = qobject_cast<QComboBox*>(editor)) return combo->currentText();
  if (auto* edit = qobject_cast<QLineEdit*>(editor)) return edit->text();
  return QString();
}

// Wide enough for its title and for the texts the column usually holds.
int ColumnWidth(const QFontMetrics& fm, const TPosEvalColumns::TColumn& column) {
  int least = fm.horizontalAdvance(QStringLiteral("0000"));
  if (column.FieldName == QLatin1String("pos_code")) least = fm.horizontalAdvance(QStringLiteral("HR-00000"));
  if (column.FieldName == QLatin1String("pos_name")) least = fm.horizontalAdvance(QStringLiteral("人力资源部经理助理"));
  if (column.FieldName == QLatin1String("dept_id")) least = fm.horizontalAdvance(QStringLiteral("人力资源管理部"));
  if (column.FieldName == QLatin1String("pos_class")) least = fm.horizontalAdvance(QStringLiteral("管理类岗位"));
  return qMax(least, fm.horizontalAdvance(TPosEvalColumns::OwnTitle(column))) + 20;
}
} // namespace

TPosEvalGrid::TPosEvalGrid(QWidget* parent) : TDBGrid(parent) {
  const QFontMetrics fm(font());
  for (const TPosEvalColumns::TColumn& c : TPosEvalColumns::Columns())
    AddColumn(c.FieldName, c.Title, ColumnWidth(fm, c), c.Centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
  Column(TPosEvalColumns::DeptColumn).OnUpdateData = [this](TDBGridColumn& column, QVariant& value, bool& handled) {
    DeptColumnUpdateData(column, value, handled);
  };
}

void TPosEvalGrid::CommitEditor() {
  if (state() != QAbstractItemView::EditingState) return;
  QWidget* editor = indexWidget(currentIndex());
  if (!editor) return;
  FFlushing = true;
  auto done = qScopeGuard([this] { FFlushing = false; });
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool TPosEvalGrid::DeptAccepted(const QString& text) const {
  return text.isEmpty() || Column(TPosEvalColumns::DeptColumn).PickList().contains(text);
}

void TPosEvalGrid::commitData(QWidget* editor) {
  if (FCommitting) return; // one commit at a time, as the view itself allows
  TCommitting committing(this, editor); // the error message below runs a modal loop
  FCommitting = true;
  FEditorText = EditorText(editor);
  auto done = qScopeGuard([this] { FCommitting = false; });
  try {
    TDBGrid::commitData(editor);
  } catch (const std::exception& e) {
    // a text the column cannot hold (a grade of 4.5): refused with the reason, the cell keeps
    // its value and the editor closes as usual instead of the error leaving through the view
    Logger.LogException(&e, QStringLiteral("保存岗位单元格"));
    DMSys->UI()->ShowError(ExceptionMessage(e));
  }
}

void TPosEvalGrid::DeptColumnUpdateData(TDBGridColumn& column, QVariant& value, bool& handled) {
  // A typed text is checked as typed: a number that happens to be a department's key is no name.
  const bool accepted = FCommitting ? DeptAccepted(FEditorText)
                                    : value.isNull() || value.toString().isEmpty() || column.KeyList().contains(value.toString());
  if (accepted) return;
  handled = true;
  DMSys->UI()->ShowInfo(DeptRefusedMessage);
  if (!FCommitting || FFlushing || !DataSet()) return;
  // back into the cell for the user to choose again, once the refused editor has closed
  const QPersistentModelIndex cell = model()->index(DataSet()->CurrentRow(), TPosEvalColumns::DeptColumn);
  QTimer::singleShot(0, this, [this, cell] {
    if (!cell.isValid() || state() == QAbstractItemView::EditingState) return;
    setCurrentIndex(cell);
    edit(cell);
  });
}
