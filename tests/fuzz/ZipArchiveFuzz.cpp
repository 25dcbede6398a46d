// Mutated archives extracted into a sandbox folder: nothing lands beside it,
// no link appears inside it, the caps hold, and each run ends with the
// archive closed and the sandbox emptied for the next.
#include <glib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "login/ZipArchive.h"
#include "tests/fuzz/FuzzCheck.h"

namespace fs = std::filesystem;

namespace {

struct Sandbox {
  fs::path outer;
  fs::path box;
  Sandbox() {
    // In memory where there is a tmpfs: the runs are mostly file system work.
    const bool shm = ::access("/dev/shm", W_OK) == 0;
    std::string tmpl = std::string(shm ? "/dev/shm" : "/tmp") + "/mrln-zip-fuzz-XXXXXX";
    FUZZ_CHECK(::mkdtemp(tmpl.data()) != nullptr);
    outer = tmpl;
    box = outer / "box";
    fs::create_directory(box);
  }
  ~Sandbox() {
    std::error_code ec;
    fs::remove_all(outer, ec);
  }
};

constexpr login::ZipLimits kLimits{64, 1u << 20, 2u << 20, 200, 64u << 10};

// The bytes below `dir`, checking that nothing there is a link.
std::uintmax_t BytesBelow(const fs::path& dir) {
  std::uintmax_t total = 0;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    FUZZ_CHECK(!it->is_symlink());
    if (it->is_regular_file()) total += it->file_size();
  }
  return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static const Sandbox sandbox;
  login::ZipArchive zip;
  if (zip.OpenFromMemory(data, size, kLimits) == login::ZipResult::Ok) {
    zip.SetTargetFolder(sandbox.box.string());
    for (int i = 0; i < zip.EntryCount() && i < kLimits.maxEntries + 1; ++i) {
      login::ZipEntryInfo info;
      if (zip.EntryInfo(i, info) != login::ZipResult::Ok) continue;
      zip.ExtractEntry(i, info.name);
    }
    zip.Close();
  }
  int entries = 0;
  for (const auto& e : fs::directory_iterator(sandbox.outer)) {
    FUZZ_CHECK(e.path() == sandbox.box);
    ++entries;
  }
  FUZZ_CHECK(entries == 1);
  FUZZ_CHECK(BytesBelow(sandbox.box) <= kLimits.maxTotalBytes);
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(sandbox.box)) fs::remove_all(e.path(), ec);
  return 0;
}
