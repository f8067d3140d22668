#pragma once
#include "widgets/FieldDataLink.h"

#include <QPlainTextEdit>

// A multi-line text bound to a field of the current row; what is typed is stored at once.
class TDBMemo : public QPlainTextEdit {
  Q_OBJECT
public:
  explicit TDBMemo(QWidget* parent = nullptr);
  void Bind(TDataSource* source, const QString& fieldName);
  TFieldDataLink& Link();

private:
  void Refresh();
  TFieldDataLink FLink;
  bool FRefreshing = false;
};
