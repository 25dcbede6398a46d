#pragma once
// A session bus of the test's own and, on it, a keyring: tests of the
// remembered login run against these and never reach the desktop's keyring.
//
//   testing_support::PrivateBus bus;             // dbus-daemon, no activation
//   testing_support::UnlockedKeyring keyring(bus);  // gnome-keyring-daemon
//   ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
//
// The bus activates nothing: a name is owned only by what the test starts,
// so a bus without the keyring stays without one.
#include <fcntl.h>
#include <gio/gio.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "tests/support/MainLoop.h"
#include "tests/support/Processes.h"
#include "tests/support/TempHome.h"

namespace testing_support {

class PrivateBus {
 public:
  PrivateBus() {
    std::string folder = (std::filesystem::temp_directory_path() / "mrln-bus-XXXXXX").string();
    folder_ = ::mkdtemp(folder.data());
    const std::filesystem::path config = folder_ / "bus.conf";
    WriteFile(config,
              "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
              " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
              "<busconfig>\n"
              "  <type>session</type>\n"
              "  <listen>unix:dir=" +
                  folder_.string() +
                  "</listen>\n"
                  "  <auth>EXTERNAL</auth>\n"
                  "  <policy context=\"default\">\n"
                  "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                  "    <allow eavesdrop=\"true\"/>\n"
                  "    <allow own=\"*\"/>\n"
                  "  </policy>\n"
                  "</busconfig>\n");
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      ::close(out[0]);
      // It cannot raise its file limit as a user: a warning nobody needs.
      const int null = ::open("/dev/null", O_WRONLY);
      if (null >= 0) ::dup2(null, 2);
      const std::string configArg = "--config-file=" + config.string();
      ::execlp("dbus-daemon", "dbus-daemon", configArg.c_str(), "--print-address=1", "--nofork", nullptr);
      _exit(127);
    }
    ::close(out[1]);
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') address_.push_back(c);
    ::close(out[0]);
    if (address_.empty()) {
      EndProcess(pid_);
      throw std::runtime_error("dbus-daemon gave no address");
    }
  }
  ~PrivateBus() {
    EndProcess(pid_, SIGTERM);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  const std::string& address() const { return address_; }

  // Whether `name` has an owner on this bus.
  bool HasOwner(const std::string& name) const {
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address_.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    if (!bus) return false;
    GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "NameHasOwner",
                                                  g_variant_new("(s)", name.c_str()), G_VARIANT_TYPE("(b)"),
                                                  G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    gboolean owned = FALSE;
    if (reply) {
      g_variant_get(reply, "(b)", &owned);
      g_variant_unref(reply);
    }
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    return owned;
  }

 private:
  std::filesystem::path folder_;
  std::string address_;
  pid_t pid_ = 0;
};

// gnome-keyring-daemon with only its secret service, on `bus`, its login
// keyring made in $XDG_DATA_HOME/keyrings and unlocked with a password of
// the test's. Ready once the object is made.
class UnlockedKeyring {
 public:
  explicit UnlockedKeyring(const PrivateBus& bus) {
    int in[2];
    if (::pipe(in) != 0) throw std::runtime_error("pipe failed");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::close(in[1]);
      ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
      ::execlp("gnome-keyring-daemon", "gnome-keyring-daemon", "--foreground", "--unlock",
               "--components=secrets", nullptr);
      _exit(127);
    }
    ::close(in[0]);
    const char password[] = "keyring-of-the-test";
    if (::write(in[1], password, sizeof password - 1) < 0) std::perror("keyring password");
    ::close(in[1]);
    if (!PumpUntil([&] { return bus.HasOwner("org.freedesktop.secrets"); }, 30000)) {
      EndProcess(pid_);
      throw std::runtime_error("gnome-keyring-daemon did not come up");
    }
  }
  ~UnlockedKeyring() { EndProcess(pid_, SIGTERM); }
  UnlockedKeyring(const UnlockedKeyring&) = delete;
  UnlockedKeyring& operator=(const UnlockedKeyring&) = delete;

 private:
  pid_t pid_ = 0;
};

}  // namespace testing_support
