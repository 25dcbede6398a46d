/*
 * Returns one process-wide string, created empty on the first call.
 */
#include "vipchat/VipAgentName.h"

namespace vipchat {

std::string& VipAgentName() {
  static std::string name;
  return name;
}

}  // namespace vipchat
