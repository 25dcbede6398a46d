/*
 * Looks up bytes in the bundle compiled into the executable by type and id. ResourceBytes holds
 * the GBytes; a null one reads as empty.
 */
#include "core/Resources.h"

extern "C" GResource* mrln_get_resource(void);

namespace platform {

const std::uint8_t* ResourceBytes::data() const {
  // A default-built or missing resource gives a null pointer and size 0, so span() is empty.
  if (!bytes_) return nullptr;
  return static_cast<const std::uint8_t*>(g_bytes_get_data(bytes_.get(), nullptr));
}

std::size_t ResourceBytes::size() const {
  return bytes_ ? g_bytes_get_size(bytes_.get()) : 0;
}

std::string ResourcePath(const char* type, unsigned id) {
  // ("png", 7) gives "/res/png/7".
  return std::string("/res/") + type + "/" + std::to_string(id);
}

ResourceBytes LoadResource(const char* type, unsigned id) {
  // Naming the bundle directly keeps the linker from dropping it.
  GResource* bundle = mrln_get_resource();
  if (!bundle) return {};
  const std::string path = ResourcePath(type, id);
  // Lookup errors are not kept; a missing path yields null, which ResourceBytes treats as empty.
  GBytes* bytes = g_resource_lookup_data(bundle, path.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
  return ResourceBytes(bytes);
}

}  // namespace platform
