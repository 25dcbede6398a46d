#pragma once
// Which misbehaviour each simulated endpoint shows. Tests switch faults on and
// off while the simulator runs (control endpoint) or at start (--fault).
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace sim {

enum class EndpointId { kLogin, kGame, kAddress, kChat, kVersion, kDownload, kOther, kCount };

// "login", "game", "client" (alias "address"), "chat", "version", "download".
std::optional<EndpointId> ParseEndpointName(std::string_view name);
const char* EndpointName(EndpointId id);

// How the answer travels over the wire.
enum class Transport {
  kNormal,    // a well-formed answer
  kStatus,    // the given HTTP status instead of the answer
  kStall,     // the request is accepted and never answered
  kDrip,      // headers at once, then one body byte per interval
  kShort,     // Content-Length announces more bytes than are sent
  kNoLength,  // no Content-Length; the connection closes after the body
  kReset,     // half the body, then the connection is reset
};

// How the address service writes its "gsurl" member.
enum class GsurlForm {
  kEscaped,   // "gsurl":"http:\/\/host\/..." (JSON-escaped slashes)
  kPlain,     // "gsurl":"http://host/..."
  kBlank,     // "gsurl": "http:\/\/..." (a blank after the colon)
  kMissing,   // no gsurl member at all
  kUnclosed,  // the value's closing quote (and the rest) is missing
};

struct FaultSet {
  Transport transport = Transport::kNormal;
  int status = 0;           // kStatus
  int dripMs = 50;          // kDrip: milliseconds between bytes
  int shortBy = 1;          // kShort: bytes missing from the announced length
  bool longAnswer = false;  // pad the answer beyond 1024 bytes, same meaning
  bool crlf = false;        // the version answer ends in CR LF
  bool huge = false;        // the version answer is 5 MiB long
  std::string redirectTo;   // answer 302 with this Location instead
  GsurlForm gsurl = GsurlForm::kEscaped;

  bool operator==(const FaultSet&) const = default;
};

// Applies one fault "KIND[:ARG]" to `set`: status:N, stall, drip[:MS],
// short[:N], nolength, reset, long, crlf, huge, redirect:URL,
// gsurl:escaped|plain|blank|missing|unclosed, or none (back to normal). False with a reason in `error` on a
// bad plan.
bool ApplyFaultPlan(FaultSet& set, std::string_view plan, std::string& error);

class FaultTable {
 public:
  FaultSet& operator[](EndpointId id) { return sets_[static_cast<size_t>(id)]; }
  const FaultSet& operator[](EndpointId id) const { return sets_[static_cast<size_t>(id)]; }

  // "ENDPOINT=KIND[:ARG]", as given to --fault.
  bool Apply(std::string_view assignment, std::string& error);
  bool Apply(std::string_view endpoint, std::string_view plan, std::string& error);
  void Reset() { sets_ = {}; }

  // A JSON object naming every endpoint's faults, for the control endpoint.
  std::string Describe() const;

 private:
  std::array<FaultSet, static_cast<size_t>(EndpointId::kCount)> sets_{};
};

}  // namespace sim
