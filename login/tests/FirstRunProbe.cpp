// A stand-in for the login window's start: runs the first-run setup once and
// ends. Built with different version notes to play older and newer builds.
#include "login/FirstRunSetup.h"

int main() {
  login::RunFirstRunSetup();
  return 0;
}
