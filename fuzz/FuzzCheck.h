#pragma once
#include <QString>
#include <cstdio>
#include <cstdlib>

// A broken property ends the run as a crash, so libFuzzer keeps the input that shows it.
#define FUZZ_CHECK(cond, what)                                                                                   \
  do {                                                                                                           \
    if (!(cond)) {                                                                                               \
      std::fprintf(stderr, "property failed at %s:%d: %s\n  %s\n", __FILE__, __LINE__, #cond,                  \
                   QString(what).left(2000).toUtf8().constData());                                               \
      std::abort();                                                                                              \
    }                                                                                                            \
  } while (0)
