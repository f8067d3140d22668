#pragma once
#include <QByteArray>
#include <QString>
#include <exception>

// The program's exceptions carry a Chinese or engine message and the name of their class, which
// the log writes beside the message.
class Exception : public std::exception {
public:
  explicit Exception(const QString& message);
  const char* what() const noexcept override;
  virtual QString ClassName() const;
  QString Message;

private:
  QByteArray FWhat;
};

// Raised by the data-access layer for every failure of the database engine.
class EDatabaseError : public Exception {
public:
  explicit EDatabaseError(const QString& message, int code = 0);
  QString ClassName() const override;
  int ErrorCode;
};

// Raised when a file cannot be read or written.
class EInOutError : public Exception {
public:
  using Exception::Exception;
  QString ClassName() const override;
};

// Raised when a format string does not match its arguments.
class EConvertError : public Exception {
public:
  using Exception::Exception;
  QString ClassName() const override;
};

// The class name and message of any exception, ours or the standard library's.
QString ExceptionClassName(const std::exception& e);
QString ExceptionMessage(const std::exception& e);
