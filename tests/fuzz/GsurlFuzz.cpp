// The address service's answer: whatever it holds, the extracted address is
// a piece of the answer that stops before a double quote, and only an answer
// that names "gsurl" gives one.
#include <cstdint>
#include <string>

#include "gamewnd/ServiceAddress.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string answer(reinterpret_cast<const char*>(data), size);
  const auto address = gamewnd::ExtractGsurl(answer);
  if (!address) return 0;
  FUZZ_CHECK(answer.find("gsurl") != std::string::npos);
  FUZZ_CHECK(address->find('"') == std::string::npos);
  FUZZ_CHECK(answer.find(*address + "\"") != std::string::npos);
  return 0;
}
