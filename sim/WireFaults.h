#pragma once
// Answers that break HTTP on purpose: the connection is taken over from
// libsoup and written by hand, so a body can be shorter than announced, come
// without Content-Length, trickle in byte by byte, or never come at all.
#include <libsoup/soup.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GLibPtr.h"
#include "sim/FaultTable.h"
#include "sim/Http.h"

namespace sim {

class WireFaults {
 public:
  WireFaults() = default;
  ~WireFaults();
  WireFaults(const WireFaults&) = delete;
  WireFaults& operator=(const WireFaults&) = delete;

  // True for the transports this class writes (stall, drip, short, nolength).
  static bool Handles(Transport transport);
  // Takes the connection of `msg` and answers `response` the way `faults` says.
  void Answer(SoupServerMessage* msg, const Response& response, const FaultSet& faults);

  // The status line and headers, as sent; `contentLength` < 0 leaves it out.
  static std::string Head(const Response& response, long contentLength);

 private:
  struct Connection {
    WireFaults* owner = nullptr;
    platform::GObjectPtr<GIOStream> stream;
    std::string pending;  // bytes still to drip
    size_t sent = 0;
    guint timer = 0;
    GSource* hangUp = nullptr;  // a stalled connection ends when the client leaves
  };

  static gboolean OnDripTick(gpointer data);
  static gboolean OnStalledReadable(GObject* stream, gpointer data);
  void WatchForHangUp(Connection* connection);
  static bool Write(GIOStream* stream, const std::string& bytes);
  void Drop(Connection* connection);

  // Stalled and dripping connections stay open until done or shut down.
  std::vector<std::unique_ptr<Connection>> open_;
};

}  // namespace sim
