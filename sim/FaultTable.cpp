/*
 * Maps endpoint names to ids, parses "KIND[:ARG]" fault plans into a FaultSet, and renders the
 * whole table as JSON. FaultTable::Apply resolves the endpoint, runs ApplyFaultPlan on a copy and
 * stores the copy only on success. Describe walks the ids in enum order and skips kOther.
 */
#include "sim/FaultTable.h"

#include <charconv>

namespace sim {
namespace {

struct NamedEndpoint {
  std::string_view name;
  EndpointId id;
};
// "client" and "address" both map to kAddress. EndpointName returns the first match, so kAddress
// is always reported as "client". Ids without an entry are reported as "other".
constexpr NamedEndpoint kEndpoints[] = {
    {"login", EndpointId::kLogin},       {"game", EndpointId::kGame}, {"client", EndpointId::kAddress},
    {"address", EndpointId::kAddress},   {"chat", EndpointId::kChat}, {"version", EndpointId::kVersion},
    {"download", EndpointId::kDownload},
};

struct NamedGsurl {
  std::string_view name;
  GsurlForm form;
};
// Both the gsurl parser and Describe read this table, so adding a form here makes it both
// parseable and reported.
constexpr NamedGsurl kGsurlForms[] = {
    {"escaped", GsurlForm::kEscaped}, {"plain", GsurlForm::kPlain},       {"blank", GsurlForm::kBlank},
    {"missing", GsurlForm::kMissing}, {"unclosed", GsurlForm::kUnclosed},
};

// The whole text must be a decimal int within [min, max]. "404" passes. "404x", "", "+5" and
// out-of-range values all give nothing.
std::optional<int> ParseInt(std::string_view text, int min, int max) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
    return std::nullopt;
  return value;
}

const char* TransportName(Transport t) {
  switch (t) {
    case Transport::kNormal:
      return "normal";
    case Transport::kStatus:
      return "status";
    case Transport::kStall:
      return "stall";
    case Transport::kDrip:
      return "drip";
    case Transport::kShort:
      return "short";
    case Transport::kNoLength:
      return "nolength";
    case Transport::kReset:
      return "reset";
  }
  // Reached only for a value outside the listed enumerators.
  return "normal";
}

}  // namespace

std::optional<EndpointId> ParseEndpointName(std::string_view name) {
  for (const auto& e : kEndpoints) {
    if (e.name == name) return e.id;
  }
  return std::nullopt;
}

const char* EndpointName(EndpointId id) {
  for (const auto& e : kEndpoints) {
    // The names come from string literals, so data() is NUL-terminated.
    if (e.id == id) return e.name.data();
  }
  return "other";
}

bool ApplyFaultPlan(FaultSet& set, std::string_view plan, std::string& error) {
  std::string_view kind = plan;
  std::optional<std::string_view> arg;
  if (auto colon = plan.find(':'); colon != std::string_view::npos) {
    kind = plan.substr(0, colon);
    arg = plan.substr(colon + 1);
  }
  // Even an empty argument counts as one: "stall:" is rejected.
  auto needsNoArg = [&] {
    if (arg) error = "fault '" + std::string(kind) + "' takes no argument";
    return !arg;
  };
  // Without an argument the fallback is used, so "drip" means 50 ms. "drip:" parses an empty text
  // and fails.
  auto intArg = [&](int fallback, int min, int max) -> std::optional<int> {
    if (!arg) return fallback;
    auto v = ParseInt(*arg, min, max);
    if (!v) error = "bad number in fault '" + std::string(plan) + "'";
    return v;
  };

  if (kind == "none") {
    if (!needsNoArg()) return false;
    // Clears every field, including the long, crlf, huge, redirect and gsurl settings. Other kinds
    // change only their own fields.
    set = FaultSet{};
  } else if (kind == "status") {
    if (!arg) {
      error = "fault 'status' needs a code, as in status:404";
      return false;
    }
    auto code = intArg(0, 200, 599);
    if (!code) return false;
    // Transport kinds replace one another. Flags such as crlf, huge, long, redirect and gsurl
    // persist alongside any transport until "none".
    set.transport = Transport::kStatus;
    set.status = *code;
  } else if (kind == "stall") {
    if (!needsNoArg()) return false;
    set.transport = Transport::kStall;
  } else if (kind == "drip") {
    auto ms = intArg(50, 1, 60000);
    if (!ms) return false;
    set.transport = Transport::kDrip;
    set.dripMs = *ms;
  } else if (kind == "short") {
    // The upper bound 1 << 20 is 1048576 bytes.
    auto by = intArg(1, 1, 1 << 20);
    if (!by) return false;
    set.transport = Transport::kShort;
    set.shortBy = *by;
  } else if (kind == "nolength") {
    if (!needsNoArg()) return false;
    set.transport = Transport::kNoLength;
  } else if (kind == "reset") {
    if (!needsNoArg()) return false;
    set.transport = Transport::kReset;
  } else if (kind == "crlf") {
    if (!needsNoArg()) return false;
    set.crlf = true;
  } else if (kind == "huge") {
    if (!needsNoArg()) return false;
    set.huge = true;
  } else if (kind == "redirect") {
    if (!arg || arg->empty()) {
      error = "fault 'redirect' needs an address, as in redirect:http://127.0.0.1:1/x";
      return false;
    }
    set.redirectTo = std::string(*arg);
  } else if (kind == "long") {
    if (!needsNoArg()) return false;
    set.longAnswer = true;
  } else if (kind == "gsurl") {
    // Returns as soon as a form matches. A missing or unknown argument falls through to the error.
    for (const auto& g : kGsurlForms) {
      if (arg && g.name == *arg) {
        set.gsurl = g.form;
        return true;
      }
    }
    error = "fault 'gsurl' needs one of escaped, plain, blank, missing, unclosed";
    return false;
  } else {
    error = "unknown fault '" + std::string(kind) + "'";
    return false;
  }
  return true;
}

bool FaultTable::Apply(std::string_view assignment, std::string& error) {
  auto eq = assignment.find('=');
  if (eq == std::string_view::npos) {
    error = "expected ENDPOINT=FAULT, got '" + std::string(assignment) + "'";
    return false;
  }
  return Apply(assignment.substr(0, eq), assignment.substr(eq + 1), error);
}

bool FaultTable::Apply(std::string_view endpoint, std::string_view plan, std::string& error) {
  auto id = ParseEndpointName(endpoint);
  if (!id) {
    error = "unknown endpoint '" + std::string(endpoint) + "'";
    return false;
  }
  // Work on a copy so that a bad plan leaves the endpoint as it was.
  FaultSet next = (*this)[*id];
  if (!ApplyFaultPlan(next, plan, error)) return false;
  (*this)[*id] = next;
  return true;
}

// Example:
// {"login":{"transport":"normal","long":false},...,"client":{"transport":"status","status":404,"long":false,"gsurl":"escaped"},...}.
// The members appear in enum order.
std::string FaultTable::Describe() const {
  std::string out = "{";
  bool first = true;
  for (size_t i = 0; i < sets_.size(); ++i) {
    auto id = static_cast<EndpointId>(i);
    if (id == EndpointId::kOther) continue;
    const FaultSet& s = sets_[i];
    if (!first) out += ",";
    first = false;
    out += "\"" + std::string(EndpointName(id)) + "\":{\"transport\":\"" + TransportName(s.transport) + "\"";
    // Argument fields are written only for the transport that uses them, although FaultSet keeps
    // their last values.
    if (s.transport == Transport::kStatus) out += ",\"status\":" + std::to_string(s.status);
    if (s.transport == Transport::kDrip) out += ",\"dripMs\":" + std::to_string(s.dripMs);
    if (s.transport == Transport::kShort) out += ",\"shortBy\":" + std::to_string(s.shortBy);
    out += std::string(",\"long\":") + (s.longAnswer ? "true" : "false");
    if (s.crlf) out += ",\"crlf\":true";
    if (s.huge) out += ",\"huge\":true";
    if (!s.redirectTo.empty()) out += ",\"redirect\":\"" + s.redirectTo + "\"";
    // "gsurl" is written only for the address endpoint, the only one that uses it.
    if (id == EndpointId::kAddress) {
      for (const auto& g : kGsurlForms) {
        if (g.form == s.gsurl) out += ",\"gsurl\":\"" + std::string(g.name) + "\"";
      }
    }
    out += "}";
  }
  return out + "}";
}

}  // namespace sim
