#pragma once
#include "widgets/DBGrid.h"

// The positions grid of the evaluation window: the evaluation columns with their two-level
// titles, a department column that takes only the departments of its list, and cell editors
// whose value, when it cannot be stored, is refused with the reason and the cell left as it was.
class TPosEvalGrid : public TDBGrid {
  Q_OBJECT
public:
  explicit TPosEvalGrid(QWidget* parent = nullptr);

  // Stores what the open cell editor holds and closes it (before a toolbar action, which does
  // not take the focus from the editor).
  void CommitEditor();
  // True when text may go into the department column: empty, or one of its list's names.
  bool DeptAccepted(const QString& text) const;

  static const QString DeptRefusedMessage;

protected:
  void commitData(QWidget* editor) override;

private:
  void DeptColumnUpdateData(TDBGridColumn& column, QVariant& value, bool& handled);
  bool FCommitting = false; // a cell editor's value is being stored
  bool FFlushing = false;   // ... by CommitEditor, not by the user finishing the cell
  QString FEditorText;      // the text of that editor, as typed
};
