/*
 * Defines the program's exception classes and two helpers that read any std::exception. The base
 * class keeps its message both as a QString and as UTF-8 bytes, and a derived class only overrides
 * ClassName. EDatabaseError puts a Chinese reason in front of the engine's text; the reason is
 * picked from the SQLite primary result code. ExceptionClassName and ExceptionMessage ask our own
 * exceptions through Message and the virtual ClassName. For any other exception they fall back to
 * the demangled typeid name and what().
 */
#include "core/Exceptions.h"

#include "platform/Platform.h"

#include <cstdlib>
#include <typeinfo>

// The UTF-8 copy is a member so the pointer what() returns stays valid for as long as the
// exception lives.
Exception::Exception(const QString& message) : Message(message), FWhat(message.toUtf8()) {}
const char* Exception::what() const noexcept { return FWhat.constData(); }
QString Exception::ClassName() const { return QStringLiteral("Exception"); }

namespace {
// The engine's own text is English and terse; the conditions a user can do something about get a
// Chinese explanation in front of it. Primary result codes of SQLite.
QString WithReason(const QString& message, int code) {
  const char* reason = nullptr;
  // Extended result codes carry the primary code in the low byte. For example, 266 & 0xFF = 10
  // gives the disk-error reason.
  switch (code & 0xFF) {
  case 3: reason = "没有访问数据库文件的权限"; break;                       // SQLITE_PERM
  case 5: reason = "数据库正被其他程序占用（已等待 5 秒），请关闭占用它的程序后再试"; break; // SQLITE_BUSY
  case 6: reason = "数据库表被锁定，请稍后再试"; break;                      // SQLITE_LOCKED
  case 7: reason = "内存不足"; break;                                        // SQLITE_NOMEM
  case 8: reason = "数据库文件是只读的，无法写入，请检查文件和目录的写权限"; break; // SQLITE_READONLY
  case 10: reason = "读写数据库文件时发生磁盘错误"; break;                    // SQLITE_IOERR
  case 11: reason = "数据库文件已损坏"; break;                              // SQLITE_CORRUPT
  case 13: reason = "磁盘空间已满，数据无法写入，请清理磁盘后再试"; break;  // SQLITE_FULL
  case 14: reason = "无法打开数据库文件"; break;                            // SQLITE_CANTOPEN
  case 18: reason = "文字或数据过长，无法保存"; break;                      // SQLITE_TOOBIG
  case 26: reason = "文件不是有效的数据库"; break;                          // SQLITE_NOTADB
  default: break;
  }
  if (!reason) return message;
  const QString text = QString::fromUtf8(reason);
  // A message that already begins with the reason is returned unchanged, so wrapping an explained
  // message again does not double it.
  return message.startsWith(text) ? message : text + QStringLiteral("（") + message + QStringLiteral("）");
}
} // namespace

// ErrorCode keeps the full code as given, extended bits included; the default 0 matches no case
// and adds no reason.
EDatabaseError::EDatabaseError(const QString& message, int code) : Exception(WithReason(message, code)), ErrorCode(code) {}
QString EDatabaseError::ClassName() const { return QStringLiteral("EDatabaseError"); }

QString EInOutError::ClassName() const { return QStringLiteral("EInOutError"); }
QString EConvertError::ClassName() const { return QStringLiteral("EConvertError"); }

QString ExceptionClassName(const std::exception& e) {
  if (auto* own = dynamic_cast<const Exception*>(&e)) return own->ClassName();
  return Platform::DemangledTypeName(typeid(e).name());
}

QString ExceptionMessage(const std::exception& e) {
  if (auto* own = dynamic_cast<const Exception*>(&e)) return own->Message;
  return QString::fromUtf8(e.what());
}
