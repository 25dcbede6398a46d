#pragma once
// The host side of the chat page's window.external object. The page's script
// reaches the launcher only through two members: "getGsName" (an agent took
// the chat; its one argument is the agent's name) and "getNewMsg" (a new
// message arrived). Every call the page makes arrives here as a message of the
// bridge script and is checked before anything happens: a malformed message,
// an unknown member or a name that is not a string changes nothing; calls
// beyond vipchat::kMaxCallsPerSecond a second are dropped; a name keeps at
// most 32 printable characters (vipchat/BridgeRules.h), and one with none
// left is no name.
//
// The main window hears of the calls through two private messages
// (core/LauncherProtocol.h): WM_VIP_AGENT_JOINED, sent once the new name is
// kept here (the main window reads it through the chat window it owns), and
// WM_VIP_NEW_MESSAGE, posted. Neither carries anything.
#include <jsc/jsc.h>

#include <functional>
#include <optional>
#include <string>

#include "core/RateLimiter.h"
#include "platform/WindowRef.h"

namespace vipchat {

// One call of a window.external member, as the host needs it.
struct ScriptCall {
  std::string member;
  // The last argument the script passed, when that one is a string. Only the
  // last one counts: a dispatch call lists the arguments last first and the
  // name is read from the first entry.
  std::optional<std::string> lastStringArgument;
};

class ClientCall {
 public:
  // `mainWindow` may be empty: the calls then reach no window. `nameChanged`
  // runs after a new agent name was kept (the chat window repaints its title
  // strip).
  explicit ClientCall(platform::WindowRef mainWindow, std::function<void()> nameChanged = {});

  // Acts on one call of the page, made at `now`.
  void Invoke(const ScriptCall& call,
              app::RateLimiter::Clock::time_point now = app::RateLimiter::Clock::now());

  // Decodes a message of the bridge script, {member: string, args: array},
  // and invokes it; anything else is dropped.
  void OnScriptMessage(JSCValue* message);
  static std::optional<ScriptCall> DecodeScriptMessage(JSCValue* message);

  // The name of the agent who took the chat, empty until one has.
  const std::string& AgentName() const { return agentName_; }

 private:
  platform::WindowRef mainWindow_;
  std::function<void()> nameChanged_;
  std::string agentName_;
  app::RateLimiter calls_;
};

}  // namespace vipchat
