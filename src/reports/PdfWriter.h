#pragma once
#include <QString>
#include <functional>

class IExportSource;

// The grid as the printout's pages in a PDF file: the title over every page, the column titles
// repeated, the footer with its page numbers, nothing cut, the CJK font embedded so any reader
// shows it. Painting text needs a QGuiApplication (the command line starts one without a
// display); without one the export is refused with a message.
class TPdfWriter {
public:
  TPdfWriter(const QString& title, const QString& footerLeft, const QString& footerRight);

  // After every page painted: the page number and the page count.
  std::function<void(int page, int pages)> OnPage;

  // Writes to a temporary file beside fileName that replaces it only when complete: a failed
  // export leaves an existing file as it was and no half-written one. false with a message for
  // the user in error; pages, when given, receives how many pages were written.
  bool Write(const IExportSource& source, const QString& fileName, QString* error, int* pages = nullptr) const;

private:
  QString FTitle;
  QString FFooterLeft;
  QString FFooterRight;
};
