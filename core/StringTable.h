#pragma once
// The launcher's product constants: the string table, read by id, and the
// literal values of the service address request.
#include <string>

namespace app {

// String table ids.
enum StringId : unsigned {
  IDS_GAME_NAME = 102,           // "Mirelune"
  IDS_PLATFORM_NAME = 103,       // "Vex", start-menu folder
  IDS_PRODUCT_NAME = 104,        // "Mirelune极速登录器"
  IDS_UNINSTALL_NAME = 105,      // "卸载-Mirelune"
  IDS_LOGIN_URL = 109,           // login page address
  IDS_CACHE_CLEANING = 111,      // mask overlay text
  IDS_GAME_KEY = 112,            // "mrln"
  IDS_UPDATE_TEMP_NAME = 113,    // "/mrlntmp"
  IDS_PLATFORM_SUBFOLDER = 114,  // "/Vex/"
  IDS_UNINSTALL_COPY = 115,      // "/cache/mrlntmpu"
  IDS_PLATFORM_FOLDER = 118,     // "Vex", data folder
  IDS_PLATFORM_DESKTOP = 119,    // "Vex", desktop entry name
  IDS_VERSION_SERVICE = 191,     // version service base address
  IDS_VERSION_REQUEST = 192,     // "getClientVersion.php?p=Vex&g=mrln&v="
  IDS_SETTINGS_FILE = 197,       // "res//systemset.ini"
};

// The text of a string-table entry; an empty text when the id is unknown.
std::string LoadString(unsigned id);

// Base address of the platform services: the environment variable
// VEX_PLATFORM_URL when set and non-empty, else the build's configured value.
// Never ends in "/".
std::string PlatformBaseUrl();

// Literal constants of the signed service address request.
namespace addr {
inline constexpr const char* kPlatformId = "305871";
inline constexpr const char* kGameKey = "mrln";
inline constexpr const char* kRequestType = "1,2";
inline constexpr const char* kSignatureSeparator = "#";
inline constexpr const char* kSigningKey = "e4c17a90b3d25f86c0a9e71d4b6f2c38";
inline constexpr const char* kServicePath = "/client.html?";
inline constexpr const char* kQueryTemplate = "platform=305871&gkey=mrln&skey=%s&type=1,2&sign=%s";
inline constexpr const char* kAnswerKey = "gsurl";
// Address of the address service: base address + "/client.html?".
std::string ServiceAddress();
}  // namespace addr

}  // namespace app
