/*
 * Holds the usage text and turns the argument list into SimOptions. Each argument is read as
 * --name=value, as --name followed by a separate value, or as one of the flags --help, -h, --bench
 * and --bench-fps. Parsing stops at the first error and puts its reason in error.
 */
#include "sim/SimOptions.h"

#include <charconv>

namespace sim {

const char* SimUsage() {
  return "Usage: vex-platform-sim [--port N] [--request-log FILE]\n"
         "                        [--update-file PATH --update-version V]\n"
         "                        [--update-key PEM | --update-signature FILE]\n"
         "                        [--tls-cert PEM --tls-key PEM]\n"
         "                        [--auto-login SERVER_ID] [--fault ENDPOINT=FAULT]...\n"
         "                        [--bench | --bench-fps]\n"
         "Serves the Vex platform on http://127.0.0.1:N (default 18790; 0 picks a free\n"
         "port). The first line on standard output is the port. With --auto-login the\n"
         "login page logs in and enters that server by itself (as ?auto=1&server=N does).\n"
         "The update file's signature is served at its address + \".sig\": made with the\n"
         "Ed25519 private key of --update-key, or the bytes of --update-signature.\n"
         "With --tls-cert it also serves https on a free port (GET /__control/tls).\n"
         "With --bench every page reports its load event, and the server list the click\n"
         "that enters a server, as GET /__bench/mark?name=N&page=P&t=MS (wall-clock\n"
         "milliseconds, in the request log), and animation frames never come.\n"
         "--bench-fps is --bench with the frame-rate game in place of the game page: it\n"
         "animates, and reports its frame rate and frame times as marks (fps-start, fps).\n"
         "ENDPOINT: login game client chat version download\n"
         "FAULT: status:N stall drip[:MS] short[:N] nolength reset long none\n"
         "       redirect:URL  crlf (version only) huge (version, client)\n"
         "       gsurl:escaped|plain|blank|missing|unclosed (client only)\n"
         "While running: POST /__control/fault endpoint=E&fault=F, POST /__control/reset,\n"
         "GET /__control/log, GET /__control/faults,\n"
         "POST /__control/update file=P&version=V[&key=PEM][&signature=FILE],\n"
         "POST /__control/autologin server=N (empty: off)\n";
}

bool ParseSimOptions(const std::vector<std::string>& args, SimOptions& options, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    bool hasValue = false;
    // Only arguments starting with "--" are split at '=', so a separate value such as "a=b" is
    // kept whole.
    if (auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      hasValue = true;
    }
    if (name == "--help" || name == "-h") {
      options.help = true;
      continue;
    }
    // Flags are checked before any value is needed, so "--bench=x" is accepted and its value
    // ignored. Once set, benchFps stays set whatever order the two flags come in.
    if (name == "--bench" || name == "--bench-fps") {
      options.benchMarks = true;
      options.benchFps = options.benchFps || name == "--bench-fps";
      continue;
    }
    // The next argument is taken as the value whatever it looks like, so "--port --help" is
    // reported as a bad port.
    if (!hasValue) {
      if (i + 1 >= args.size()) {
        error = "missing value for " + name;
        return false;
      }
      value = args[++i];
    }
    if (name == "--port") {
      int port = -1;
      // A leading '+' or blank fails from_chars, an out-of-range number sets ec, and the end check
      // rejects trailing text such as "80x". Port 0 is allowed and means a free port.
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), port);
      if (ec != std::errc() || end != value.data() + value.size() || port < 0 || port > 65535) {
        error = "bad port '" + value + "'";
        return false;
      }
      options.port = port;
    } else if (name == "--request-log") {
      options.requestLog = value;
    } else if (name == "--update-file") {
      options.updateFile = value;
    } else if (name == "--update-version") {
      options.updateVersion = value;
    } else if (name == "--update-key") {
      options.updateKey = value;
    } else if (name == "--update-signature") {
      options.updateSignature = value;
    } else if (name == "--tls-cert") {
      options.tlsCert = value;
    } else if (name == "--tls-key") {
      options.tlsKey = value;
    } else if (name == "--auto-login") {
      options.autoLoginServer = value;
    } else if (name == "--fault") {
      // Faults are only collected here; SimServer::Configure applies them later, in order.
      options.faults.push_back(value);
    } else {
      error = "unknown option " + name;
      return false;
    }
  }
  return true;
}

}  // namespace sim
