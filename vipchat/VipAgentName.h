#pragma once
#include <string>

namespace vipchat {

// The name of the VIP agent who took the chat: one text for the whole
// process, empty at start, written by the script bridge and read when the
// chat window paints its title strip. UI thread only.
std::string& VipAgentName();

}  // namespace vipchat
