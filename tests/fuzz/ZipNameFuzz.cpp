// Stored names of archive entries: after the clean-up a name is never
// absolute and never climbs, and every name the splitter accepts is a path of
// plain components below the target folder, as the system will read it.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "login/ZipArchive.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

// A component as open() sees it: up to its first zero byte.
void CheckComponent(const std::string& part) {
  FUZZ_CHECK(!part.empty());
  FUZZ_CHECK(part.find('/') == std::string::npos && part.find('\\') == std::string::npos);
  FUZZ_CHECK(std::strlen(part.c_str()) == part.size());
  FUZZ_CHECK(part != "." && part != "..");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string stored(reinterpret_cast<const char*>(data), size);
  const std::string name = login::CleanEntryName(stored);
  FUZZ_CHECK(name.empty() || !IsSeparator(name[0]));
  for (const char* up : {"\\..\\", "\\../", "/../", "/..\\"}) FUZZ_CHECK(name.find(up) == std::string::npos);

  for (const std::string& candidate : {stored, name}) {
    std::vector<std::string> folders;
    std::string file;
    if (!login::SplitRelativeName(candidate, folders, file)) continue;
    for (const auto& folder : folders) CheckComponent(folder);
    if (!file.empty()) CheckComponent(file);
  }
  return 0;
}
