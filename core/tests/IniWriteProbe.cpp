// Saves one value into the settings file named on the command line, as the
// launcher does; the crash test kills it at chosen system calls.
#include "core/IniFile.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  return app::ini::WriteValue(argv[1], "Setting", argv[2], argv[3]) ? 0 : 1;
}
