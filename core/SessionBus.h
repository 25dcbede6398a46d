#pragma once
// Whether a D-Bus session bus is already running for this session.
namespace platform {

// True when $DBUS_SESSION_BUS_ADDRESS is set, or else when the runtime
// folder holds the session bus's socket ($XDG_RUNTIME_DIR/bus), the two
// places GLib looks. Without either GLib would start a bus of its own (X11
// autolaunch through dbus-launch), which holds no keyring anyone unlocked and
// no tray host: callers treat that as no bus at all.
bool SessionBusRunning();

}  // namespace platform
