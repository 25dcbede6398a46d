// Stands in for a download that must never run: whatever its arguments, it
// leaves "$HOME/update-evidence" holding its command line, then ends with 0.
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  const char* home = std::getenv("HOME");
  std::ofstream out(std::string(home ? home : ".") + "/update-evidence");
  for (int i = 0; i < argc; ++i) out << argv[i] << "\n";
  return 0;
}
