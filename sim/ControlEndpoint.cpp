/*
 * Handles "/__control/". GET requests read the fault table, the TLS base URL or the request log.
 * POST requests change faults, the offered update or auto-login, or call the reset callback.
 * BodyFields merges form, flat JSON and query values into one map, and any input error becomes a
 * 400 answer with a single text line.
 */
#include "sim/ControlEndpoint.h"

#include <json-glib/json-glib.h>

#include <map>

#include "core/GLibPtr.h"

namespace sim {
namespace {

// The fields of a form or flat JSON object body; query values fill gaps.
std::map<std::string, std::string> BodyFields(const Request& request, std::string& error) {
  // Precedence: JSON members overwrite form values of the same name. Query values only fill names
  // still missing, because emplace never overwrites.
  std::map<std::string, std::string> fields = request.form;
  // A body counts as JSON only when its first byte is '{'. Any other body contributes nothing
  // beyond request.form.
  if (!request.body.empty() && request.body.front() == '{') {
    platform::GObjectPtr<JsonParser> parser(json_parser_new());
    GError* raw = nullptr;
    // On a parse failure an empty map is returned. Callers must test `error`, not the map.
    if (!json_parser_load_from_data(parser.get(), request.body.data(), request.body.size(), &raw)) {
      platform::GErrorPtr err(raw);
      error = std::string("bad JSON: ") + err->message;
      return {};
    }
    JsonNode* root = json_parser_get_root(parser.get());
    if (!root || !JSON_NODE_HOLDS_OBJECT(root)) {
      error = "bad JSON: expected an object";
      return {};
    }
    JsonObject* object = json_node_get_object(root);
    GList* members = json_object_get_members(object);
    for (GList* m = members; m; m = m->next) {
      const char* name = static_cast<const char*>(m->data);
      JsonNode* node = json_object_get_member(object, name);
      // Only scalar members are taken. Nested objects, arrays and nulls are skipped, and so is a
      // value that cannot be transformed to a string. A number such as 404 becomes "404".
      if (JSON_NODE_HOLDS_VALUE(node)) {
        GValue value = G_VALUE_INIT;
        json_node_get_value(node, &value);
        GValue text = G_VALUE_INIT;
        g_value_init(&text, G_TYPE_STRING);
        if (g_value_transform(&value, &text)) {
          const char* s = g_value_get_string(&text);
          fields[name] = s ? s : "";
        }
        g_value_unset(&text);
        g_value_unset(&value);
      }
    }
    // This frees only the list. The member names belong to the object.
    g_list_free(members);
  }
  for (const auto& [k, v] : request.query) fields.emplace(k, v);
  return fields;
}

Response Error(const std::string& text) {
  Response r = Response::Text(text + "\n");
  r.status = 400;
  return r;
}

}  // namespace

Response ControlEndpoint::Serve(const Request& request) {
  // Expects a path that Owns accepted. `what` is the remainder, e.g. "fault" for
  // "/__control/fault".
  const std::string what = request.path.substr(std::string("/__control/").size());
  if (what == "faults" && request.method == "GET") return Response::Json(faults_.Describe());
  if (what == "tls" && request.method == "GET") return Response::Text(settings_.tlsBaseUrl);
  if (what == "log" && request.method == "GET") {
    std::string text;
    for (const auto& line : log_.lines()) text += line + "\n";
    Response r = Response::Text(text);
    r.contentType = "application/x-ndjson";
    return r;
  }
  // Any method other than POST that reaches here is 404, including a GET on a POST-only name.
  if (request.method != "POST") return Response::NotFound();
  if (what == "fault") return SetFault(request);
  if (what == "update") return SetUpdate(request);
  if (what == "autologin") {
    std::string error;
    auto fields = BodyFields(request, error);
    if (!error.empty()) return Error(error);
    // An absent "server" reads as empty, which switches auto-login off.
    settings_.autoLoginServer = fields["server"];
    return Response::Text("ok\n");
  }
  if (what == "reset") {
    reset_();
    return Response::Json(faults_.Describe());
  }
  return Response::NotFound();
}

Response ControlEndpoint::SetFault(const Request& request) {
  std::string error;
  auto fields = BodyFields(request, error);
  if (!error.empty()) return Error(error);
  // The fault may name its argument separately: {"fault":"status","status":404}.
  std::string fault = fields["fault"];
  // An argument field is appended only while the fault has no colon, so the first non-empty field
  // in this order wins. Example: {"fault":"drip","ms":"200"} becomes "drip:200", and
  // {"fault":"gsurl","form":"plain"} becomes "gsurl:plain".
  for (const char* arg : {"status", "ms", "by", "form"}) {
    if (!fields[arg].empty() && fault.find(':') == std::string::npos) fault += ":" + fields[arg];
  }
  // An unknown endpoint or a bad plan answers 400 and leaves the table unchanged.
  if (!faults_.Apply(fields["endpoint"], fault, error)) return Error(error);
  return Response::Json(faults_.Describe());
}

Response ControlEndpoint::SetUpdate(const Request& request) {
  std::string error;
  auto fields = BodyFields(request, error);
  if (!error.empty()) return Error(error);
  // All four settings are overwritten. Any field left out of the request becomes empty, so posting
  // only "file" clears the key and the signature.
  settings_.updateFile = fields["file"];
  settings_.updateVersion = fields["version"];
  settings_.updateKey = fields["key"];
  settings_.updateSignature = fields["signature"];
  return Response::Text("ok\n");
}

}  // namespace sim
