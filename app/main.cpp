/*
 * Builds the application object and returns its run's exit code.
 */
#include "app/CRidiziApp.h"

int main(int argc, char** argv) {
  app::CRidiziApp theApp;
  return theApp.Run(argc, argv);
}
