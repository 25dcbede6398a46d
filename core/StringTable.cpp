#include "core/StringTable.h"

#include <cstdlib>

namespace app {
namespace {

struct Entry {
  unsigned id;
  const char* text;
};

// Fixed entries. File names use "/" and carry no ".exe" on this platform.
constexpr Entry kTable[] = {
    {IDS_GAME_NAME, "Mirelune"},
    {IDS_PLATFORM_NAME, "Vex"},
    {IDS_PRODUCT_NAME, "Mirelune极速登录器"},
    {IDS_UNINSTALL_NAME, "卸载-Mirelune"},
    {IDS_CACHE_CLEANING, "缓存清理中，请稍后……"},
    {IDS_GAME_KEY, "mrln"},
    {IDS_UPDATE_TEMP_NAME, "/mrlntmp"},
    {IDS_PLATFORM_SUBFOLDER, "/Vex/"},
    {IDS_UNINSTALL_COPY, "/cache/mrlntmpu"},
    {IDS_PLATFORM_FOLDER, "Vex"},
    {IDS_PLATFORM_DESKTOP, "Vex"},
    {IDS_VERSION_REQUEST, "getClientVersion.php?p=Vex&g=mrln&v="},
    {IDS_SETTINGS_FILE, "res//systemset.ini"},
};

}  // namespace

std::string PlatformBaseUrl() {
  std::string base;
  if (const char* env = std::getenv("VEX_PLATFORM_URL"); env && *env) {
    base = env;
  } else {
    base = VEX_PLATFORM_URL_DEFAULT;
  }
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

std::string LoadString(unsigned id) {
  // The service addresses are formed from the configured host each time, so a
  // test can point a process at a simulator before the first request.
  if (id == IDS_LOGIN_URL) return PlatformBaseUrl() + "/mini/login.html";
  if (id == IDS_VERSION_SERVICE) return PlatformBaseUrl();
  for (const auto& e : kTable) {
    if (e.id == id) return e.text;
  }
  return {};
}

std::string addr::ServiceAddress() {
  return PlatformBaseUrl() + kServicePath;
}

}  // namespace app
