#pragma once
#include <QHeaderView>

// A horizontal grid header with two-level titles: columns whose titles share a band ("band|title")
// sit under one band cell spanning them; the other columns' titles fill both levels.
class TBandHeaderView : public QHeaderView {
  Q_OBJECT
public:
  explicit TBandHeaderView(QWidget* parent = nullptr);

  // The band of each logical section; empty for a one-level title.
  void SetBands(const QStringList& bands);
  bool HasBands() const;
  QSize sizeHint() const override;

protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  void paintEvent(QPaintEvent* event) override;

private:
  QString BandOf(int logicalIndex) const;
  int LevelHeight() const;
  void PaintCell(QPainter* painter, const QRect& rect, const QString& text, int logicalIndex) const;
  QStringList FBands;
};
