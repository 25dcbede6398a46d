#pragma once
// The address service ("/client.html?"): checks the signed query and answers
// with the VIP chat page address in "gsurl", its slashes JSON-escaped.
#include <optional>

#include "sim/Endpoint.h"

namespace sim {

class AddressService : public Endpoint {
 public:
  explicit AddressService(const SimSettings& settings) : settings_(settings) {}

  EndpointId id() const override { return EndpointId::kAddress; }
  bool Owns(const std::string& path) const override { return path == "/client.html"; }
  Response Serve(const Request& request, const FaultSet& faults) override;

  // The signature a correct client sends for `skey`.
  static std::string ExpectedSign(const std::string& skey);

 private:
  // The skey of a correctly signed query; nothing when a value is wrong.
  static std::optional<std::string> CheckedKey(const Request& request, std::string& why);
  std::string ChatAddress(const std::string& skey) const;

  const SimSettings& settings_;
};

}  // namespace sim
