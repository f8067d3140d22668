#pragma once
#include <QString>

class TConnection;

// One unit of writing: a transaction when none is open, otherwise a savepoint inside the open
// one, so that an operation called within a caller's transaction can still take back its own
// statements. Commit() ends the unit; leaving the scope without it takes the statements back.
// A rollback that fails itself is logged under rollbackContext (default "回滚 " + the name).
class TTransactionScope {
public:
  TTransactionScope(TConnection& connection, const QString& savepointName, const QString& rollbackContext = QString());
  ~TTransactionScope();
  TTransactionScope(const TTransactionScope&) = delete;
  TTransactionScope& operator=(const TTransactionScope&) = delete;

  void Commit();
  void Rollback();     // also after a failure; a failing rollback is logged, not raised
  bool Nested() const; // a savepoint inside the caller's transaction

private:
  TConnection& FConnection;
  QString FName;
  QString FRollbackContext;
  bool FNested;
  bool FOpen = true;
};
