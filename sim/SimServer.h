#pragma once
// The simulated platform: a SoupServer on 127.0.0.1 that routes each request
// to its endpoint, logs it, and applies the faults switched on for it.
#include <libsoup/soup.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GLibPtr.h"
#include "sim/ControlEndpoint.h"
#include "sim/Endpoint.h"
#include "sim/FaultTable.h"
#include "sim/RequestLog.h"
#include "sim/WireFaults.h"

namespace sim {

struct SimOptions;

class SimServer {
 public:
  // Update, auto-login and log file come from `options`; Configure next.
  explicit SimServer(const SimOptions& options);
  ~SimServer();
  SimServer(const SimServer&) = delete;
  SimServer& operator=(const SimServer&) = delete;

  // Listens on 127.0.0.1:`port` (0: a free port). False with a reason on failure.
  bool Listen(int port, std::string& error);
  int port() const { return port_; }
  const std::string& baseUrl() const { return settings_.baseUrl; }
  // Applies the command line's faults; that state is what a reset returns to.
  bool Configure(const SimOptions& options, std::string& error);

 private:
  static void OnRequest(SoupServer* server, SoupServerMessage* msg, const char* path, GHashTable* query,
                        gpointer self);
  void Handle(SoupServerMessage* msg);
  static Request ReadRequest(SoupServerMessage* msg);
  static void Send(SoupServerMessage* msg, const Response& response);
  Endpoint* Route(const std::string& path) const;
  bool ListenTls(std::string& error);

  SimSettings settings_;
  SimSettings startSettings_;
  FaultTable faults_;
  FaultTable startFaults_;
  RequestLog log_;
  ControlEndpoint control_;
  WireFaults wire_;
  std::vector<std::unique_ptr<Endpoint>> endpoints_;
  platform::GObjectPtr<SoupServer> server_;
  int port_ = 0;
  std::string tlsCert_;
  std::string tlsKey_;
};

}  // namespace sim
