// Runs the self-update the way the login window does on its first page load.
// Exit code 3 means the check returned, i.e. no update took over.
#include "update/CheckForUpdate.h"

int main() {
  update::CheckForUpdate();
  return 3;
}
