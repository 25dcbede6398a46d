#pragma once
// The simulator's own view of one request and its answer, so that the
// endpoint classes stay free of libsoup and read like the services they model.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sim {

struct Request {
  std::string method;
  std::string path;
  std::string rawQuery;                      // exactly as sent, not decoded
  std::map<std::string, std::string> query;  // decoded name=value pairs
  std::map<std::string, std::string> form;   // decoded POST body (urlencoded)
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  bool https = false;  // it came over the TLS listener

  std::string Header(std::string_view name) const;  // case-insensitive; "" if absent
  std::string Cookie(std::string_view name) const;
  std::string Param(const std::string& name) const;  // query value or ""
  std::string Field(const std::string& name) const;  // form value or ""
};

struct Response {
  int status = 200;
  std::string contentType = "text/html; charset=utf-8";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;

  static Response Html(std::string body);
  static Response Text(std::string body);
  static Response Json(std::string body);
  static Response Redirect(const std::string& location);  // 303 See Other
  static Response NotFound();
};

// Splits a raw query ("a=1&b=x%20y") into raw, undecoded pairs in order.
std::vector<std::pair<std::string, std::string>> SplitQuery(std::string_view query);
// application/x-www-form-urlencoded decoding ('+' is a blank, %XX a byte).
std::string FormDecode(std::string_view text);
std::string UrlEncode(std::string_view text);
std::string HtmlEscape(std::string_view text);
std::string JsonEscape(std::string_view text);  // without the surrounding quotes

// Replaces every "{{NAME}}" in `page` with its value (values inserted as given).
std::string FillTemplate(std::string page, const std::map<std::string, std::string>& values);

// An HTML comment that makes a page longer than `atLeast` bytes without
// changing what it shows.
std::string HtmlPadding(size_t atLeast);

}  // namespace sim
