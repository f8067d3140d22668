/*
 * Stores each value it is given; SetInfo also appends every text to InfoHistory so the whole
 * sequence can be checked later.
 */
#include "platform/MemoryProgress.h"

void TMemoryProgress::SetTitle(const QString& title) { Title = title; }
void TMemoryProgress::SetRange(int minimum, int maximum) { Minimum = minimum, Maximum = maximum; }
void TMemoryProgress::SetPosition(int position) { Pos = position; }
int TMemoryProgress::Position() const { return Pos; }
void TMemoryProgress::SetInfo(const QString& info) {
  Info = info;
  InfoHistory << info;
}
