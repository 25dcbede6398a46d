#pragma once
// The signed request for the VIP service address of the chosen game server,
// and its pieces. Portable (no display): the main window runs it on a worker
// and hands the result to its own thread with a posted message.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace gamewnd {

// The "server_id" value of the hand-over address: the text after the first
// "server_id=" up to the next "&". Empty when either is missing.
std::string ExtractHandOverKey(const std::string& handOverAddress);

// The full address of the signed request for `key`; neither the key nor the
// signature is escaped. Empty when the key is too long for the 1024-character
// query (such a key cannot come from a real hand-over; the request is refused).
std::string BuildServiceRequestAddress(const std::string& key);

// The "gsurl" value of the service's answer: the text from 8 characters after
// the first "gsurl" to the next double quote, JSON escapes left in place.
// A blank after the colon gives an empty value (still a value). Nothing when
// "gsurl" or the closing quote is missing.
std::optional<std::string> ExtractGsurl(const std::string& answer);

// The longest answer FetchText reads; an address answer is a few hundred bytes.
inline constexpr std::size_t kMaxFetchedTextBytes = 64 * 1024;

// HTTP GET of a short text answer. Empty on any failure: transfer error,
// status 400 or more, an answer longer than kMaxFetchedTextBytes (announced
// or read so far). The body counts up to its first zero byte.
std::string FetchText(const std::string& url);

// Signs, sends and reads the request for `key`: the service address, or
// nothing when the answer carries none.
std::optional<std::string> ResolveServiceAddress(const std::string& key);

// Runs ResolveServiceAddress on a thread of its own that nobody waits for and
// calls `report` there with the address when one came. Whatever `report`
// touches must stay valid however long the request takes: give it shared
// ownership, never a window pointer.
void StartServiceAddressWorker(std::string key, std::function<void(std::string address)> report);

}  // namespace gamewnd
