#pragma once
#include <QList>

// The arithmetic of the organisation size level and of the factor scores, apart from the
// lookup tables that feed it, so the rules can be checked on their own.
class TEvalRules {
public:
  // One size row as the table holds it: the level and the exclusive upper bound, 0 = unbounded.
  struct TSizeBound {
    int Level = 0;
    qint64 Bound = 0;
  };

  // amount × multiplier rounded to the nearest whole number, a tie going to the even one.
  static qint64 ConvertedAmount(double amount, qint64 multiplier);
  // The level of the first bounded row whose bound lies above value (strictly); past every
  // bounded row 20 when the table has an unbounded row, else 0.
  static int SizeLevel(const QList<TSizeBound>& rows, qint64 value);
  // The mean of the two levels; a half is rounded toward the amount level.
  static int CombineSizeLevels(int amountLevel, int staffLevel);

  // Keys of a rating that may carry a fraction: rounded down, and rounded half up.
  static int LowerKey(double rating);
  static int UpperKey(double rating);

  static constexpr int UnboundedLevel = 20;
  static constexpr int GradeBeyondTable = 87;
};
