#pragma once
// The game page a server link leads to: a small canvas game that shows its
// server id and the account of the session cookie, with a few links (one of
// them wrapping an image) and the pages those links open. For the frame-rate
// benchmark (--bench-fps) the game is one that draws a fixed scene every frame
// and reports its frame rate.
#include "sim/Endpoint.h"

namespace sim {

class GamePage : public Endpoint {
 public:
  explicit GamePage(const SimSettings& settings) : settings_(settings) {}
  EndpointId id() const override { return EndpointId::kGame; }
  bool Owns(const std::string& path) const override;
  Response Serve(const Request& request, const FaultSet& faults) override;

 private:
  const SimSettings& settings_;
};

}  // namespace sim
