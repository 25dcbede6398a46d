#pragma once
// A message channel from a view's scripts to the launcher: the script message
// handler `name` in the script world `world` of a content manager. Scripts of
// that world (and only they) post with
//   window.webkit.messageHandlers.<name>.postMessage(value);
// WebKit hands the value over on the UI thread, and the channel passes it to
// its handler. A page's own scripts run in another world and can neither see
// the channel nor post to it.
//
// RAII: the channel is registered by the constructor, and the destructor
// disconnects the handler and unregisters the name, so no message reaches an
// owner that has gone, even while the content manager lives on (the view
// holds it).
//
//   channel_ = std::make_unique<browser::ScriptChannel>(
//       manager, "mrlnClick", "mrln-click-sink", [](JSCValue* value) { ... });
//   channel_->AddScript(kListener, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
//                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START);
#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "core/GLibPtr.h"

namespace browser {

class ScriptChannel {
 public:
  // Gets each message's value; it belongs to WebKit and lives for the call.
  using Handler = std::function<void(JSCValue* value)>;

  ScriptChannel(WebKitUserContentManager* manager, std::string name, std::string world, Handler handler);
  ~ScriptChannel();
  ScriptChannel(const ScriptChannel&) = delete;
  ScriptChannel& operator=(const ScriptChannel&) = delete;

  // False when WebKit refused the name (another channel of that name in the
  // same world); such a channel never gets a message.
  bool IsOpen() const { return open_; }

  // Adds a user script that runs in the channel's world.
  void AddScript(const std::string& source, WebKitUserContentInjectedFrames frames,
                 WebKitUserScriptInjectionTime when);

  const std::string& Name() const { return name_; }
  const std::string& World() const { return world_; }

 private:
  static void OnMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self);

  platform::GObjectPtr<WebKitUserContentManager> manager_;
  std::string name_;
  std::string world_;
  Handler handler_;
  bool open_ = false;
};

}  // namespace browser
