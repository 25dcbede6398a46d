#pragma once
// The VIP chat page that the address service points to. After a delay
// (query "delay", milliseconds) an agent joins and reports its name through
// window.external.getGsName; each agent message calls getNewMsg.
#include "sim/Endpoint.h"

namespace sim {

class ChatPage : public Endpoint {
 public:
  EndpointId id() const override { return EndpointId::kChat; }
  bool Owns(const std::string& path) const override;
  Response Serve(const Request& request, const FaultSet& faults) override;
};

}  // namespace sim
