#pragma once
// Owning pointers for GLib/GObject values, so early returns never leak.
#include <gio/gio.h>
#include <glib-object.h>

#include <memory>

namespace platform {

struct GObjectUnref {
  void operator()(gpointer p) const {
    if (p) g_object_unref(p);
  }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GFreeDeleter {
  void operator()(gpointer p) const { g_free(p); }
};
using GCharPtr = std::unique_ptr<gchar, GFreeDeleter>;

struct GErrorDeleter {
  void operator()(GError* e) const {
    if (e) g_error_free(e);
  }
};
using GErrorPtr = std::unique_ptr<GError, GErrorDeleter>;

struct GBytesDeleter {
  void operator()(GBytes* b) const {
    if (b) g_bytes_unref(b);
  }
};
using GBytesPtr = std::unique_ptr<GBytes, GBytesDeleter>;

// Takes a new reference to an object the caller does not own.
template <typename T>
GObjectPtr<T> Ref(T* obj) {
  return GObjectPtr<T>(obj ? static_cast<T*>(g_object_ref(obj)) : nullptr);
}

}  // namespace platform
