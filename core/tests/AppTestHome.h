#pragma once
#include "tests/support/TempHome.h"

// The data folder is worked out once per process, so all tests of this
// executable share one temporary home, set up before the first call.
inline testing_support::TempHome& AppHome() {
  static testing_support::TempHome home;
  return home;
}
