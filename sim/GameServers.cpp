/*
 * Holds the fixed list of game servers, looks one up by its decimal id text, and builds the signed
 * address of a server's game page.
 */
#include "sim/GameServers.h"

#include <ctime>

#include "sim/Http.h"
#include "sim/Session.h"

namespace sim {
namespace {

constexpr GameServer kServers[] = {
    {1, "晨曦之森", false},
    {2, "月影湖畔", true},
    {3, "星落高原", false},
    {7, "霜语新城", true},
};

}  // namespace

std::span<const GameServer> GameServers() {
  return kServers;
}

const GameServer* FindGameServer(const std::string& id) {
  for (const auto& s : kServers) {
    // The id is compared as text, so "07" or " 7" does not find server 7.
    if (std::to_string(s.id) == id) return &s;
  }
  return nullptr;
}

std::string GameAddress(const std::string& baseUrl, const GameServer& server, const std::string& account) {
  const std::string id = std::to_string(server.id);
  // Current seconds, so the address changes every second. The sign covers the id, the unencoded
  // account and the time, while the query carries the URL-encoded account.
  const std::string time = std::to_string(std::time(nullptr));
  return baseUrl + "/game/play_gamecode?server_id=" + id + "&gkey=mrln&account=" + UrlEncode(account) +
         "&time=" + time + "&sign=" + SimDigest(id + account + time);
}

}  // namespace sim
