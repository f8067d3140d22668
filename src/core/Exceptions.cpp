#include "core/Exceptions.h"

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

Exception::Exception(const QString& message) : Message(message), FWhat(message.toUtf8()) {}
const char* Exception::what() const noexcept { return FWhat.constData(); }
QString Exception::ClassName() const { return QStringLiteral("Exception"); }

EDatabaseError::EDatabaseError(const QString& message, int code) : Exception(message), ErrorCode(code) {}
QString EDatabaseError::ClassName() const { return QStringLiteral("EDatabaseError"); }

QString EInOutError::ClassName() const { return QStringLiteral("EInOutError"); }
QString EConvertError::ClassName() const { return QStringLiteral("EConvertError"); }

QString ExceptionClassName(const std::exception& e) {
  if (auto* own = dynamic_cast<const Exception*>(&e)) return own->ClassName();
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
  const QString result = QString::fromLatin1(status == 0 && name ? name : typeid(e).name());
  std::free(name);
  return result;
}

QString ExceptionMessage(const std::exception& e) {
  if (auto* own = dynamic_cast<const Exception*>(&e)) return own->Message;
  return QString::fromUtf8(e.what());
}
