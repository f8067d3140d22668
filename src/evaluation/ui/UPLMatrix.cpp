/*
 * A dialog that shows the position-level matrix in a string grid and opens maximised. On its first
 * showing, DMSys->LoadPLMatrix fills the grid and the cells are sized to their text. The Export
 * button hands the same grid to DMSys->ExportPL, and Close accepts the dialog. A cell may hold
 * several names, so the delegate turns their CR LF breaks into the LF that the view breaks lines
 * on.
 */
#include "evaluation/ui/UPLMatrix.h"

#include "core/UDMSys.h"
#include "widgets/StringGrid.h"
#include "widgets/StringGridModel.h"
#include "widgets/ToolImages.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The names of a cell are held one a line with CR LF between them; the view breaks lines at LF.
class TMatrixCellDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QString displayText(const QVariant& value, const QLocale& locale) const override {
    QString text = value.toString();
    // Without this, a CR would stay in the shown text before each line break.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return QStyledItemDelegate::displayText(text, locale);
  }
};
} // namespace

TfrmPLMatrix::TfrmPLMatrix(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmPLMatrix"));
  setWindowTitle(QStringLiteral("职位职级矩阵"));
  // Adds minimise and maximise buttons to the usual dialog title bar.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);

  sToolBar = new QToolBar(this);
  sToolBar->setObjectName(QStringLiteral("sToolBar"));
  sToolBar->setIconSize(QSize(24, 24));
  btnExport = TToolImages::AddToolButton(sToolBar, QStringLiteral("btnExport"), QStringLiteral("导出"), QStringLiteral("export"));
  btnExit = TToolImages::AddToolButton(sToolBar, QStringLiteral("btnExit"), QStringLiteral("关闭"), QStringLiteral("door_in"));

  AdvStrGrdMatrix = new TStringGrid(this);
  AdvStrGrdMatrix->setObjectName(QStringLiteral("AdvStrGrdMatrix"));
  AdvStrGrdMatrix->setItemDelegate(new TMatrixCellDelegate(AdvStrGrdMatrix));
  AdvStrGrdMatrix->GridModel()->CellAlignment = Qt::AlignCenter;
  AdvStrGrdMatrix->SetEditing(false);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(sToolBar);
  layout->addWidget(AdvStrGrdMatrix, 1);
  // The size the dialog takes when it is restored from maximised.
  resize(900, 600);
  setWindowState(windowState() | Qt::WindowMaximized);

  connect(btnExport, &QToolButton::clicked, this, &TfrmPLMatrix::btnExportClick);
  connect(btnExit, &QToolButton::clicked, this, &QDialog::accept);
}

void TfrmPLMatrix::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // showEvent also runs whenever the dialog is shown again, so the matrix is loaded only the first
  // time.
  if (FShown) return;
  FShown = true;
  FormShow();
}

void TfrmPLMatrix::FormShow() {
  DMSys->LoadPLMatrix(AdvStrGrdMatrix);
  FitCells();
}

void TfrmPLMatrix::FitCells() {
  // the model writes every cell centred; the sizes follow the longest name and the most names
  const int pad = fontMetrics().horizontalAdvance(QStringLiteral("00"));
  for (int c = 0; c < AdvStrGrdMatrix->ColCount(); ++c) {
    AdvStrGrdMatrix->resizeColumnToContents(c);
    AdvStrGrdMatrix->SetColWidth(c, AdvStrGrdMatrix->columnWidth(c) + pad);
  }
  AdvStrGrdMatrix->resizeRowsToContents();
  // Half a line height is added to each row's measured height, so several stacked names do not
  // touch the cell borders.
  const int vpad = fontMetrics().height() / 2;
  for (int r = 0; r < AdvStrGrdMatrix->RowCount(); ++r) AdvStrGrdMatrix->SetRowHeight(r, AdvStrGrdMatrix->rowHeight(r) + vpad);
}

void TfrmPLMatrix::btnExportClick() { DMSys->ExportPL(AdvStrGrdMatrix); }
