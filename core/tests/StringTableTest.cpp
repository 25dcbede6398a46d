/*
 * Checks the string table behind LoadString. Every id the launcher uses has text, and unknown ids
 * give an empty string. Texts that name the same game or platform agree. The service addresses are
 * built from a host read from the environment, with a built-in default when the variable is unset
 * or empty.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/StringTable.h"

using namespace app;

// The texts themselves are checked where they are used (paths, desktop
// entries, requests, window titles); here: every id the launcher names has a
// text, other ids have none, and texts that name one thing agree.
TEST(StringTable, NamedIdsHaveTextsAndTextsThatNameOneThingAgree) {
  // Each of these fifteen ids must give non-empty text.
  for (unsigned id : {IDS_GAME_NAME, IDS_PLATFORM_NAME, IDS_PRODUCT_NAME, IDS_UNINSTALL_NAME, IDS_LOGIN_URL,
                      IDS_CACHE_CLEANING, IDS_GAME_KEY, IDS_UPDATE_TEMP_NAME, IDS_PLATFORM_SUBFOLDER,
                      IDS_UNINSTALL_COPY, IDS_PLATFORM_FOLDER, IDS_PLATFORM_DESKTOP, IDS_VERSION_SERVICE,
                      IDS_VERSION_REQUEST, IDS_SETTINGS_FILE})
    EXPECT_FALSE(LoadString(id).empty()) << id;
  // Unknown ids, 0 among them, give an empty string rather than failing.
  for (unsigned id : {0u, 101u, 110u, 61440u}) EXPECT_EQ(LoadString(id), "") << id;

  const std::string game = LoadString(IDS_GAME_NAME);
  const std::string platform = LoadString(IDS_PLATFORM_NAME);
  EXPECT_EQ(LoadString(IDS_GAME_KEY), addr::kGameKey);
  EXPECT_EQ(LoadString(IDS_PLATFORM_FOLDER), platform);
  EXPECT_EQ(LoadString(IDS_PLATFORM_DESKTOP), platform);
  EXPECT_EQ(LoadString(IDS_PLATFORM_SUBFOLDER), "/" + platform + "/");
  // rfind(game, 0) == 0 means the product name begins with the game name.
  EXPECT_EQ(LoadString(IDS_PRODUCT_NAME).rfind(game, 0), 0u);
  EXPECT_NE(LoadString(IDS_UNINSTALL_NAME).find(game), std::string::npos);
  const std::string request = LoadString(IDS_VERSION_REQUEST);
  EXPECT_NE(request.find("p=" + platform + "&"), std::string::npos) << request;
  EXPECT_NE(request.find("g=" + LoadString(IDS_GAME_KEY) + "&"), std::string::npos) << request;
  // The version request must end in "v=", since callers append the version number to it.
  EXPECT_EQ(request.substr(request.size() - 2), "v=") << "the version is appended";
}

// The host is read on each call, not cached, so changing the variable changes the next result.
TEST(StringTable, ServiceAddressesFollowTheConfiguredHost) {
  ::unsetenv("VEX_PLATFORM_URL");
  EXPECT_EQ(LoadString(IDS_LOGIN_URL), std::string(VEX_PLATFORM_URL_DEFAULT) + "/mini/login.html");
  ::setenv("VEX_PLATFORM_URL", "http://127.0.0.1:4321/", 1);
  EXPECT_EQ(LoadString(IDS_LOGIN_URL), "http://127.0.0.1:4321/mini/login.html");
  EXPECT_EQ(LoadString(IDS_VERSION_SERVICE), "http://127.0.0.1:4321");
  EXPECT_EQ(addr::ServiceAddress(), "http://127.0.0.1:4321/client.html?");
  ::setenv("VEX_PLATFORM_URL", "", 1);  // empty means unset
  // An empty value is treated like an unset one and gives the built-in default.
  EXPECT_EQ(LoadString(IDS_VERSION_SERVICE), VEX_PLATFORM_URL_DEFAULT);
  ::unsetenv("VEX_PLATFORM_URL");
}
