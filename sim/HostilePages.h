#pragma once
// Pages that behave as an advert, a careless link or an impostor would, for
// the tests of the launcher's web views (paths under /hostile/):
//   download.html   saves a file without a click (hidden frame, scripted link)
//   evil.desktop    the file, sent as an attachment
//   popups.html     opens windows on load and two per click; popup.html opens more
//   leave.html      links to another host, and a frame from another host
//   framed.html     that frame; it tells its parent it loaded
//   chat-frame.html a page with a frame from the address in its query "frame"
//   caller.html     calls window.external (getGsName with the query "name")
//   huge-name.html  gives an agent's name of 20 million characters
#include "sim/Endpoint.h"

namespace sim {

class HostilePages : public Endpoint {
 public:
  EndpointId id() const override { return EndpointId::kOther; }
  bool Owns(const std::string& path) const override;
  Response Serve(const Request& request, const FaultSet& faults) override;
};

}  // namespace sim
