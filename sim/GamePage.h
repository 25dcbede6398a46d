#pragma once
// The game page a server link leads to: a small canvas game that shows its
// server id and the account of the session cookie, with a few links (one of
// them wrapping an image) and the pages those links open.
#include "sim/Endpoint.h"

namespace sim {

class GamePage : public Endpoint {
 public:
  EndpointId id() const override { return EndpointId::kGame; }
  bool Owns(const std::string& path) const override;
  Response Serve(const Request& request, const FaultSet& faults) override;
};

}  // namespace sim
