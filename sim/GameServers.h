#pragma once
// The game servers the platform lists after login. Ids are deliberately not
// 1..n, so a launcher that counts instead of reading the id shows up.
#include <span>
#include <string>

namespace sim {

struct GameServer {
  int id;
  const char* name;
  bool busy;
};

std::span<const GameServer> GameServers();
const GameServer* FindGameServer(const std::string& id);

// The game address a server link leads to: it carries "play_gamecode" and
// "server_id=<id>&" followed by more parameters.
std::string GameAddress(const std::string& baseUrl, const GameServer& server, const std::string& account);

}  // namespace sim
