#pragma once
#include <QString>
#include <QVariantList>

// printf-style formatting of the log and message texts: %s, %d, %u, %x, %f, %g, %% with optional
// flags, width and precision ("%.3d" pads to three digits). Throws EConvertError when the
// placeholders do not match the arguments, in number or in kind.
QString FormatText(const QString& format, const QVariantList& args);
