#include "evaluation/EvalRules.h"

#include <cmath>

qint64 TEvalRules::ConvertedAmount(double amount, qint64 multiplier) {
  // nearbyint follows the default rounding mode, which sends a tie to the even number
  return qint64(std::nearbyint(amount * double(multiplier)));
}

int TEvalRules::SizeLevel(const QList<TSizeBound>& rows, qint64 value) {
  bool unbounded = false;
  for (const TSizeBound& row : rows) {
    if (row.Bound == 0) {
      unbounded = true; // an open row does not stop the scan: the bounded rows decide first
      continue;
    }
    if (row.Bound > value) return row.Level;
  }
  return unbounded ? UnboundedLevel : 0;
}

int TEvalRules::CombineSizeLevels(int amountLevel, int staffLevel) {
  const int sum = amountLevel + staffLevel;
  if (sum % 2 == 0) return sum / 2;
  const double mean = sum / 2.0;
  return mean < amountLevel ? int(std::ceil(mean)) : int(std::floor(mean));
}

int TEvalRules::LowerKey(double rating) { return int(std::floor(rating)); }

int TEvalRules::UpperKey(double rating) { return int(std::trunc(rating + 0.5)); }
