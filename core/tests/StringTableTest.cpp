#include <gtest/gtest.h>

#include <cstdlib>

#include "core/StringTable.h"

using namespace app;

TEST(StringTable, EntriesByIdAndEmptyForUnknownIds) {
  struct {
    unsigned id;
    const char* text;
  } rows[] = {
      {102, "Mirelune"},
      {103, "Vex"},
      {104, "Mirelune极速登录器"},
      {105, "卸载-Mirelune"},
      {111, "缓存清理中，请稍后……"},
      {112, "mrln"},
      {113, "/mrlntmp"},
      {114, "/Vex/"},
      {115, "/cache/mrlntmpu"},
      {118, "Vex"},
      {119, "Vex"},
      {192, "getClientVersion.php?p=Vex&g=mrln&v="},
      {197, "res//systemset.ini"},
      {0, ""},
      {101, ""},
      {61440, ""},
  };
  for (const auto& r : rows) EXPECT_EQ(LoadString(r.id), r.text) << r.id;
}

TEST(StringTable, ServiceAddressesFollowTheConfiguredHost) {
  ::unsetenv("VEX_PLATFORM_URL");
  EXPECT_EQ(LoadString(IDS_LOGIN_URL), std::string(VEX_PLATFORM_URL_DEFAULT) + "/mini/login.html");
  ::setenv("VEX_PLATFORM_URL", "http://127.0.0.1:4321/", 1);
  EXPECT_EQ(LoadString(IDS_LOGIN_URL), "http://127.0.0.1:4321/mini/login.html");
  EXPECT_EQ(LoadString(IDS_VERSION_SERVICE), "http://127.0.0.1:4321");
  EXPECT_EQ(addr::ServiceAddress(), "http://127.0.0.1:4321/client.html?");
  ::setenv("VEX_PLATFORM_URL", "", 1);  // empty means unset
  EXPECT_EQ(LoadString(IDS_VERSION_SERVICE), VEX_PLATFORM_URL_DEFAULT);
  ::unsetenv("VEX_PLATFORM_URL");
}
