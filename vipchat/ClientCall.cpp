/*
 * Turns messages from the chat page's script into launcher actions: DecodeScriptMessage reads the
 * member name and, if the args array ends in a string, that string. Invoke rate-limits each call,
 * stores a sanitized agent name for getGsName and tells the main window, or posts a new-message
 * notice for getNewMsg.
 */
#include "vipchat/ClientCall.h"

#include "core/GLibPtr.h"
#include "core/LauncherProtocol.h"
#include "vipchat/BridgeRules.h"

namespace vipchat {

namespace {

using ValuePtr = platform::GObjectPtr<JSCValue>;

ValuePtr Property(JSCValue* object, const char* name) {
  return ValuePtr(jsc_value_object_get_property(object, name));
}

std::string ToText(JSCValue* value) {
  platform::GCharPtr text(jsc_value_to_string(value));
  return text ? text.get() : "";
}

}  // namespace

ClientCall::ClientCall(platform::WindowRef mainWindow, std::function<void()> nameChanged)
    : mainWindow_(std::move(mainWindow)),
      nameChanged_(std::move(nameChanged)),
      calls_(kMaxCallsPerSecond, kCallWindow) {}

void ClientCall::Invoke(const ScriptCall& call, app::RateLimiter::Clock::time_point now) {
  // Calls the limiter refuses are dropped before the member is looked at, so unknown members use
  // up the budget too.
  if (!calls_.Allow(now)) return;
  if (call.member == "getGsName") {
    // A number, an object or no argument at all is not a name; nor is text
    // with nothing printable in it.
    if (!call.lastStringArgument) return;
    std::string name = SanitizeAgentName(*call.lastStringArgument);
    if (name.empty()) return;
    // The name is stored and the title repaint requested before the main window is told, so its
    // handler already sees the new name.
    agentName_ = std::move(name);
    if (nameChanged_) nameChanged_();
    mainWindow_.SendMessage(protocol::WM_VIP_AGENT_JOINED, 0, 0);
  } else if (call.member == "getNewMsg") {
    mainWindow_.PostMessage(protocol::WM_VIP_NEW_MESSAGE, 0, 0);
  }
}

void ClientCall::OnScriptMessage(JSCValue* message) {
  if (auto call = DecodeScriptMessage(message)) Invoke(*call);
}

std::optional<ScriptCall> ClientCall::DecodeScriptMessage(JSCValue* message) {
  if (!message || !jsc_value_is_object(message)) return std::nullopt;
  ValuePtr member = Property(message, "member");
  ValuePtr args = Property(message, "args");
  if (!member || !jsc_value_is_string(member.get()) || !args || !jsc_value_is_array(args.get())) {
    return std::nullopt;
  }
  ScriptCall call{ToText(member.get()), std::nullopt};
  ValuePtr length = Property(args.get(), "length");
  // A missing or non-numeric length counts as zero, so no argument is read. For args ["a", 5],
  // length is 2 and index 1 holds a number, so lastStringArgument stays empty.
  const int count = length && jsc_value_is_number(length.get()) ? jsc_value_to_int32(length.get()) : 0;
  if (count > 0) {
    ValuePtr last(jsc_value_object_get_property_at_index(args.get(), static_cast<guint>(count - 1)));
    if (last && jsc_value_is_string(last.get())) call.lastStringArgument = ToText(last.get());
  }
  return call;
}

}  // namespace vipchat
