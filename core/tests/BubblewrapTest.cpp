/*
 * Checks the reason SandboxProblem gives when no sandbox can start: a missing bubblewrap, a
 * missing D-Bus proxy, or a bubblewrap that exits with a failure status.
 */
#include "core/Bubblewrap.h"

#include <gtest/gtest.h>

namespace {

using platform::SandboxProblem;

TEST(BubblewrapTest, SaysWhyNoSandboxCanStart) {
  auto missing = SandboxProblem("/nonexistent/bwrap");
  ASSERT_TRUE(missing);
  EXPECT_EQ(*missing, "/nonexistent/bwrap is missing");
  // The first program exists, so the missing second one is named.
  missing = SandboxProblem("/bin/true", "/nonexistent/xdg-dbus-proxy");
  ASSERT_TRUE(missing);
  EXPECT_EQ(*missing, "/nonexistent/xdg-dbus-proxy is missing");
  // Installed but refusing, as bubblewrap does where namespaces are forbidden.
  const auto refused = SandboxProblem("/bin/false", "/bin/true");
  ASSERT_TRUE(refused);
  EXPECT_EQ(*refused, "/bin/false cannot make a sandbox here (exit status 1)");
}

}  // namespace
