#pragma once
#include "widgets/FieldDataLink.h"

#include <QCheckBox>

// A check box bound to a Boolean field: ticking stores ValueChecked, clearing ValueUnchecked.
class TDBCheckBox : public QCheckBox {
  Q_OBJECT
public:
  explicit TDBCheckBox(const QString& text, QWidget* parent = nullptr);
  void Bind(TDataSource* source, const QString& fieldName);
  TFieldDataLink& Link();

  QString ValueChecked = QStringLiteral("True");
  QString ValueUnchecked = QStringLiteral("False");

private:
  void Refresh();
  TFieldDataLink FLink;
};
