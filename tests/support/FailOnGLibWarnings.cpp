// Linked into every GUI test: a warning or critical from GLib, GTK, WebKit or
// the launcher fails the test that was running (or the test program, between
// tests). Such messages mean a call went wrong even when the test's own
// checks pass.
#include <glib.h>
#include <gtest/gtest.h>

#include <string>

namespace {

std::string FieldText(const GLogField* fields, gsize count, const char* key) {
  for (gsize i = 0; i < count; ++i) {
    if (g_strcmp0(fields[i].key, key) != 0 || !fields[i].value) continue;
    const auto* text = static_cast<const char*>(fields[i].value);
    return fields[i].length < 0 ? std::string(text)
                                : std::string(text, static_cast<std::size_t>(fields[i].length));
  }
  return {};
}

GLogWriterOutput FailOnWarnings(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data) {
  constexpr int kFailing = G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING;
  if (level & kFailing) {
    ADD_FAILURE() << ((level & G_LOG_LEVEL_WARNING) ? "warning" : "critical") << " from "
                  << FieldText(fields, count, "GLIB_DOMAIN") << ": " << FieldText(fields, count, "MESSAGE");
  }
  return g_log_writer_default(level, fields, count, data);
}

// Before main: the writer can be set once, before the first message.
const bool installed = [] {
  g_log_set_writer_func(&FailOnWarnings, nullptr, nullptr);
  return true;
}();

}  // namespace
