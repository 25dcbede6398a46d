// Runs the self-update the way the login window does on its first page load.
// Exit code 3 means the check returned, i.e. no update took over.
// "--ca FILE" trusts the test's certificate authority for https.
#include <cstring>
#include <memory>
#include <string>

#include "update/CUpdateModule.h"
#include "update/CheckForUpdate.h"

int main(int argc, char** argv) {
  std::unique_ptr<update::CUpdateModule> module = update::MakeUpdateModule();
  if (argc == 3 && std::strcmp(argv[1], "--ca") == 0) {
    update::TransferLimits limits;
    for (auto* options : {&limits.check, &limits.download, &limits.signature}) options->caFile = argv[2];
    module->SetTransferLimits(limits);
  }
  update::RunUpdateCheck(*module);
  return 3;
}
