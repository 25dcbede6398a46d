/*
 * Turns raw query strings, form bodies and headers into plain values and builds the simulator's
 * answers. SplitQuery yields raw pairs that the server then runs through FormDecode. Request's
 * lookups read the resulting maps and the header list, and the Response factories fix the status
 * and content type for each kind of body. Each escape helper suits one target: UrlEncode for
 * addresses, HtmlEscape for markup and JsonEscape for string literals. FillTemplate inserts values
 * without escaping them, so callers escape first.
 */
#include "sim/Http.h"

#include <algorithm>
#include <cctype>

namespace sim {
namespace {

// Compares byte by byte after tolower, so only ASCII letters fold; the cast to unsigned char keeps
// bytes above 0x7F from reaching tolower as negative values.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Returns -1 for any non-hex character, which lets FormDecode leave a malformed escape as literal
// text.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Strips only blanks, not tabs, from both ends.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

// Returns the first header whose name matches, so the later values of a repeated header are never
// seen.
std::string Request::Header(std::string_view name) const {
  for (const auto& [k, v] : headers) {
    if (EqualsNoCase(k, name)) return v;
  }
  return {};
}

// Walks the Cookie header one ';'-separated item at a time. Names compare exactly, with case
// mattering, after blanks are trimmed, and the first matching item wins; an item without '=' is
// skipped.
std::string Request::Cookie(std::string_view name) const {
  std::string all = Header("Cookie");
  std::string_view rest = all;
  while (!rest.empty()) {
    auto semi = rest.find(';');
    std::string_view item = Trim(rest.substr(0, semi));
    rest = semi == std::string_view::npos ? std::string_view{} : rest.substr(semi + 1);
    auto eq = item.find('=');
    if (eq != std::string_view::npos && item.substr(0, eq) == name) return std::string(item.substr(eq + 1));
  }
  return {};
}

std::string Request::Param(const std::string& name) const {
  auto it = query.find(name);
  return it == query.end() ? std::string() : it->second;
}

std::string Request::Field(const std::string& name) const {
  auto it = form.find(name);
  return it == form.end() ? std::string() : it->second;
}

Response Response::Html(std::string body) {
  return Response{200, "text/html; charset=utf-8", std::move(body), {}};
}
Response Response::Text(std::string body) {
  return Response{200, "text/plain; charset=utf-8", std::move(body), {}};
}
Response Response::Json(std::string body) {
  return Response{200, "application/json; charset=utf-8", std::move(body), {}};
}
Response Response::Redirect(const std::string& location) {
  // The body is a fallback link for clients that do not follow the Location header; the address is
  // escaped there but sent raw in the header.
  Response r{303, "text/html; charset=utf-8", "<a href=\"" + HtmlEscape(location) + "\">继续</a>", {}};
  r.headers.emplace_back("Location", location);
  return r;
}
Response Response::NotFound() {
  return Response{404,
                  "text/html; charset=utf-8",
                  "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>404</title></head>"
                  "<body><h1>404 页面不存在</h1></body></html>",
                  {}};
}

// Empty items, as in "a=1&&b=2", are dropped. An item without '=' becomes a name with an empty
// value, and both halves stay undecoded. For example, "a=1&b" gives (a,1) and (b,"").
std::vector<std::pair<std::string, std::string>> SplitQuery(std::string_view query) {
  std::vector<std::pair<std::string, std::string>> out;
  while (!query.empty()) {
    auto amp = query.find('&');
    std::string_view item = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    if (item.empty()) continue;
    auto eq = item.find('=');
    if (eq == std::string_view::npos) {
      out.emplace_back(std::string(item), std::string());
    } else {
      out.emplace_back(std::string(item.substr(0, eq)), std::string(item.substr(eq + 1)));
    }
  }
  return out;
}

// '+' becomes a blank, so a literal plus must arrive as %2B. A '%' not followed by two hex digits
// is copied as it is, so "50%zz" stays "50%zz".
std::string FormDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Keeps only the unreserved characters and writes every other byte as %XX with uppercase hex, so a
// blank becomes %20, never '+'.
std::string UrlEncode(std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kDigits[c >> 4]);
      out.push_back(kDigits[c & 0xF]);
    }
  }
  return out;
}

// Escapes both kinds of quote, so the result can go inside single- or double-quoted attributes as
// well as text.
std::string HtmlEscape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

std::string JsonEscape(std::string_view text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out.push_back(kDigits[c >> 4]);
          out.push_back(kDigits[c & 0xF]);
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
  return out;
}

// Names are substituted in the map's sorted order. Each search resumes after the inserted text, so
// a value containing its own placeholder is not expanded again, but a later name's placeholder
// inside an earlier value is still replaced.
std::string FillTemplate(std::string page, const std::map<std::string, std::string>& values) {
  for (const auto& [name, value] : values) {
    const std::string key = "{{" + name + "}}";
    for (size_t pos = page.find(key); pos != std::string::npos; pos = page.find(key, pos + value.size())) {
      page.replace(pos, key.size(), value);
    }
  }
  return page;
}

// Adds atLeast dots plus 11 bytes of markup and newlines, so 1200 gives 1211 bytes.
std::string HtmlPadding(size_t atLeast) {
  return "\n<!-- " + std::string(atLeast, '.') + " -->\n";
}

}  // namespace sim
