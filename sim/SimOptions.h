#pragma once
// The simulator's command line.
#include <string>
#include <vector>

namespace sim {

struct SimOptions {
  int port = 18790;
  std::string requestLog;           // --request-log FILE
  std::string updateFile;           // --update-file PATH
  std::string updateVersion;        // --update-version V
  std::string updateKey;            // --update-key PEM (private key that signs the update file)
  std::string updateSignature;      // --update-signature FILE (served as the signature as it is)
  std::string tlsCert;              // --tls-cert PEM: also serve https on a second port
  std::string tlsKey;               // --tls-key PEM
  std::vector<std::string> faults;  // --fault ENDPOINT=FAULT, repeatable
  std::string autoLoginServer;      // --auto-login SERVER_ID
  bool benchMarks = false;          // --bench (also set by --bench-fps)
  bool benchFps = false;            // --bench-fps
  bool help = false;
};

// Accepts "--name value" and "--name=value". False with a reason on error.
bool ParseSimOptions(const std::vector<std::string>& args, SimOptions& options, std::string& error);

const char* SimUsage();

}  // namespace sim
