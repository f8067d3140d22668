/*
 * A horizontal header with an optional second level. Each column may carry a band name, held by
 * logical index. When any visible column has one, the header doubles its height. Banded columns
 * draw their captions in the lower half, and after the normal paint one cell is drawn in the upper
 * half across each run of adjacent visible columns sharing a band. Columns without a band keep
 * full-height cells.
 */
#include "widgets/BandHeaderView.h"

#include <QPainter>
#include <QStyleOptionHeader>

TBandHeaderView::TBandHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setSectionsClickable(true);
  setHighlightSections(false);
}

void TBandHeaderView::SetBands(const QStringList& bands) {
  FBands = bands;
  // sizeHint's height depends on the bands, so the layout must ask for it again.
  updateGeometry();
  viewport()->update();
}

bool TBandHeaderView::HasBands() const {
  for (int i = 0; i < FBands.size(); ++i)
    if (!FBands[i].isEmpty() && !isSectionHidden(i)) return true;
  return false;
}

// value() returns an empty string for an index past the list, so columns beyond it have no band.
QString TBandHeaderView::BandOf(int logicalIndex) const { return FBands.value(logicalIndex); }

int TBandHeaderView::LevelHeight() const { return fontMetrics().height() + 8; }

QSize TBandHeaderView::sizeHint() const {
  QSize s = QHeaderView::sizeHint();
  // With a base hint of 24 and a level height of 23, a banded header is 24 × 2 = 48 high.
  s.setHeight(qMax(s.height(), LevelHeight()) * (HasBands() ? 2 : 1));
  return s;
}

void TBandHeaderView::PaintCell(QPainter* painter, const QRect& rect, const QString& text, int logicalIndex) const {
  QStyleOptionHeader opt;
  initStyleOption(&opt);
  opt.rect = rect;
  opt.section = logicalIndex;
  opt.text = text;
  opt.textAlignment = Qt::AlignCenter;
  const QVariant align = model() ? model()->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole) : QVariant();
  // A model-supplied alignment overrides the default centring.
  if (align.isValid()) opt.textAlignment = align.value<Qt::Alignment>();
  opt.position = QStyleOptionHeader::Middle;
  painter->save();
  const QVariant font = model() ? model()->headerData(logicalIndex, orientation(), Qt::FontRole) : QVariant();
  if (font.isValid()) painter->setFont(font.value<QFont>());
  style()->drawControl(QStyle::CE_Header, &opt, painter, this);
  painter->restore();
}

void TBandHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  if (!rect.isValid()) return;
  const QString caption = model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
  if (!HasBands() || BandOf(logicalIndex).isEmpty()) {
    PaintCell(painter, rect, caption, logicalIndex);
    return;
  }
  // the upper half belongs to the band, painted across its columns afterwards
  QRect lower = rect;
  // For a 48-high section the caption is drawn from top + 24 down to the bottom; the upper 24
  // stays empty for the band cell.
  lower.setTop(rect.top() + rect.height() / 2);
  PaintCell(painter, lower, caption, logicalIndex);
}

void TBandHeaderView::paintEvent(QPaintEvent* event) {
  QHeaderView::paintEvent(event);
  if (!HasBands()) return;
  QPainter painter(viewport());
  const int half = viewport()->height() / 2;
  int visual = 0;
  const int n = count();
  // Walks visual order, so runs follow on-screen adjacency after columns are moved. Hidden columns
  // inside a run are skipped without ending it: with A(X), B hidden, C(X), D(Y), one X cell spans
  // A to C, then a Y cell covers D.
  while (visual < n) {
    const int logical = logicalIndex(visual);
    const QString band = BandOf(logical);
    if (band.isEmpty() || isSectionHidden(logical)) {
      ++visual;
      continue;
    }
    int left = sectionViewportPosition(logical);
    int right = left + sectionSize(logical);
    int last = visual + 1;
    for (; last < n; ++last) {
      const int l = logicalIndex(last);
      if (isSectionHidden(l)) continue;
      if (BandOf(l) != band) break;
      right = sectionViewportPosition(l) + sectionSize(l);
    }
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    // The band cell runs from the first section's left edge to the last matched section's right
    // edge, in the upper half only.
    opt.rect = QRect(left, 0, right - left, half);
    opt.text = band;
    opt.textAlignment = Qt::AlignCenter;
    opt.position = QStyleOptionHeader::Middle;
    style()->drawControl(QStyle::CE_Header, &opt, &painter, this);
    // Resumes at the first section that broke the run, which then starts its own band or is
    // skipped.
    visual = last;
  }
}
