/*
 * Begins a transaction, or a savepoint when the connection already has one, on construction and
 * ends it once: Commit releases or commits, while Rollback or the destructor takes it back. FOpen
 * turns every later call into nothing.
 */
#include "core/TransactionScope.h"

#include "core/Connection.h"
#include "core/Exceptions.h"
#include "core/Ulogs.h"

#include <exception>

TTransactionScope::TTransactionScope(TConnection& connection, const QString& savepointName, const QString& rollbackContext)
    : FConnection(connection), FName(savepointName),
      FRollbackContext(rollbackContext.isEmpty() ? QStringLiteral("回滚 ") + savepointName : rollbackContext),
      FNested(connection.InTransaction()) {
  if (FNested)
    FConnection.Savepoint(FName);
  else
    FConnection.StartTransaction();
}

TTransactionScope::~TTransactionScope() { Rollback(); }

void TTransactionScope::Commit() {
  if (!FOpen) return;
  // The engine ended the transaction after an error: the scope closes without committing, so the
  // destructor tries no rollback.
  if (!FConnection.InTransaction()) {
    FOpen = false;
    throw EDatabaseError(QStringLiteral("数据库在出错后中止了本次写入，所有改动均未保存"));
  }
  if (FNested)
    FConnection.ReleaseSavepoint(FName);
  else
    FConnection.Commit();
  FOpen = false;
}

void TTransactionScope::Rollback() {
  if (!FOpen) return;
  // Cleared first, so a failed rollback is not retried from the destructor.
  FOpen = false;
  try {
    if (FNested)
      FConnection.RollbackToSavepoint(FName);
    else
      FConnection.Rollback();
  } catch (const std::exception& e) {
    // the failure that led here is what gets reported; the engine ends a transaction it cannot keep
    Logger.LogException(&e, FRollbackContext);
  }
}

bool TTransactionScope::Nested() const { return FNested; }
