#pragma once
// The platform's login page: a login form, then (with a session cookie) the
// server list whose links lead to the game address. "?auto=1&server=N" makes
// the page log in and pick server N by itself after it has loaded.
#include "sim/Endpoint.h"

namespace sim {

class LoginPage : public Endpoint {
 public:
  explicit LoginPage(const SimSettings& settings) : settings_(settings) {}

  EndpointId id() const override { return EndpointId::kLogin; }
  bool Owns(const std::string& path) const override;
  Response Serve(const Request& request, const FaultSet& faults) override;

 private:
  Response SignIn(const Request& request) const;
  Response Form(const std::string& error, const std::string& account, const std::string& autoFlag,
                const std::string& server) const;
  Response ServerList(const std::string& account, const std::string& autoFlag,
                      const std::string& server) const;

  const SimSettings& settings_;
};

}  // namespace sim
