/*
 * Registers the handler name in one script world of the content manager, connects that name's
 * message signal to a static trampoline that passes each value to the stored handler, and undoes
 * both in the destructor. open_ records whether registration worked, and the signal and teardown
 * depend on it.
 */
#include "browser/ScriptChannel.h"

namespace browser {

ScriptChannel::ScriptChannel(WebKitUserContentManager* manager, std::string name, std::string world,
                             Handler handler)
    : manager_(platform::Ref(manager)),
      name_(std::move(name)),
      world_(std::move(world)),
      handler_(std::move(handler)) {
  open_ = webkit_user_content_manager_register_script_message_handler_in_world(manager_.get(), name_.c_str(),
                                                                               world_.c_str());
  // On refusal nothing is connected, so the destructor leaves alone a name another channel holds.
  if (!open_) return;
  // The signal's detail is the handler name, so only posts to this name reach OnMessage.
  const std::string signal = "script-message-received::" + name_;
  g_signal_connect(manager_.get(), signal.c_str(), G_CALLBACK(&ScriptChannel::OnMessage), this);
}

ScriptChannel::~ScriptChannel() {
  if (!open_) return;
  // Disconnecting first means no message arriving during teardown reaches this object.
  g_signal_handlers_disconnect_by_data(manager_.get(), this);
  webkit_user_content_manager_unregister_script_message_handler_in_world(manager_.get(), name_.c_str(),
                                                                         world_.c_str());
}

void ScriptChannel::AddScript(const std::string& source, WebKitUserContentInjectedFrames frames,
                              WebKitUserScriptInjectionTime when) {
  WebKitUserScript* script =
      webkit_user_script_new_for_world(source.c_str(), frames, when, world_.c_str(), nullptr, nullptr);
  webkit_user_content_manager_add_script(manager_.get(), script);
  webkit_user_script_unref(script);
}

void ScriptChannel::OnMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
  auto* me = static_cast<ScriptChannel*>(self);
  // A channel with an empty handler drops its messages.
  if (me->handler_) me->handler_(webkit_javascript_result_get_js_value(result));
}

}  // namespace browser
