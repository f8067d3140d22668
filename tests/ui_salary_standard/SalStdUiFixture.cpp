/*
 * Creating a project stores its id in projectId, and Standard() later reads the stored amounts of
 * that project, so NewProject must run before Standard.
 */
#include "SalStdUiFixture.h"

QString SalStdUi::NewProject(const QVariantMap& columns) {
  projectId = db.NewProject(columns);
  return projectId;
}

std::vector<std::vector<double>> SalStdUi::Standard() {
  std::vector<std::vector<double>> grades;
  const QMap<int, std::vector<double>> stored = db.Standard(projectId);
  // A QMap iterates in ascending key order, so grades come out lowest grade first, and the grade
  // numbers themselves are dropped.
  for (const std::vector<double>& steps : stored) grades.push_back(steps);
  return grades;
}
