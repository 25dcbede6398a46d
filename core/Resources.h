#pragma once
// Resources compiled into the executable (GResource), addressed like the
// launcher's resource table: a type and a numeric id, stored at
// "/res/<type>/<id>" (types "png", "bitmap", "icon", "zip").
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/GLibPtr.h"

namespace platform {

class ResourceBytes {
 public:
  ResourceBytes() = default;
  explicit ResourceBytes(GBytes* bytes) : bytes_(bytes) {}
  bool empty() const { return size() == 0; }
  const std::uint8_t* data() const;
  std::size_t size() const;
  std::span<const std::uint8_t> span() const { return {data(), size()}; }

 private:
  GBytesPtr bytes_;
};

std::string ResourcePath(const char* type, unsigned id);

// The bytes of a resource, or empty bytes when it is missing.
ResourceBytes LoadResource(const char* type, unsigned id);

}  // namespace platform
