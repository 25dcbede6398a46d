#pragma once
// Shared by the fuzz targets: a check that stops the run with a message (the
// fuzzer keeps the input that broke it), and the split of one input into
// several strings.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#define FUZZ_CHECK(cond)                                                            \
  do {                                                                              \
    if (!(cond)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                 \
    }                                                                               \
  } while (0)

namespace fuzz {

// The input cut at its zero bytes into exactly `count` strings (missing ones
// are empty; the last one keeps any further zero bytes).
inline std::vector<std::string> SplitInput(const std::uint8_t* data, size_t size, size_t count) {
  std::vector<std::string> parts(count);
  size_t part = 0;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0 && part + 1 < count) {
      ++part;
      continue;
    }
    parts[part].push_back(static_cast<char>(data[i]));
  }
  return parts;
}

}  // namespace fuzz
