#pragma once
#include <QList>
#include <QString>

// The columns of the position evaluation grid, in their order: the window builds its grid from
// this list and the export of the positions without a window writes the same columns.
class TPosEvalColumns {
public:
  struct TColumn {
    QString FieldName;
    QString Title;   // "band|title" for a column under a two-level title
    bool Centred;
    bool Rating;     // scored on entry; shown only when the project uses scored evaluation
    bool ScoredOnly; // shown only when the project uses scored evaluation
  };

  static const QList<TColumn>& Columns();
  static int IndexOf(const QString& fieldName); // -1 when the grid has no such column
  static QString BandOf(const TColumn& column);  // the part before "|", empty for one-level titles
  static QString OwnTitle(const TColumn& column); // the part after "|", or the whole title

  static constexpr int DeptColumn = 2; // `dept_id`, chosen from the project's departments
};
