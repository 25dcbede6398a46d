// The launcher's side jobs, one per run, for the benchmark script to time
// beside the everyday tools that do the same work:
//
//   side-jobs md5 FILE        GetFileMd5, as the update log uses it
//   side-jobs download URL    the self-update's check and download of the
//                             build the version service at URL offers
//   side-jobs clean FOLDER    the cache cleaner's deletion
//
// Prints one line of JSON; the script adds the wall time and the peak memory.
#include <cstdio>
#include <string>

#include "core/Digest.h"
#include "core/StringTable.h"
#include "gamewnd/DeleteFolderContents.h"
#include "update/CUpdateModule.h"

namespace {

// Downloads, logs and checks, but never starts what it fetched.
class BenchUpdate : public update::CUpdateModule {
 public:
  bool StartUpdatedBuild(const std::string&, const std::string&) override { return false; }
};

int Md5(const std::string& file) {
  std::string md5;
  if (!app::GetFileMd5(file, md5)) return 1;
  std::printf("{\"md5\": \"%s\"}\n", md5.c_str());
  return 0;
}

int Download(const std::string& base) {
  BenchUpdate module;
  if (!module.CheckVersion(base, app::LoadString(app::IDS_VERSION_REQUEST), "1.0.0.0")) return 1;
  // The offer is refused after the download (the bench serves no signature):
  // what counts is that the whole build arrived, which update.log tells.
  module.DownloadUpdate(module.downloadAddress());
  std::printf("{\"path\": \"%s\"}\n", module.downloadPath().c_str());
  return 0;
}

int Clean(const std::string& folder) {
  gamewnd::DeleteFolderContents(folder);
  std::printf("{}\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: side-jobs md5 FILE | download URL | clean FOLDER\n");
    return 2;
  }
  const std::string job = argv[1];
  if (job == "md5") return Md5(argv[2]);
  if (job == "download") return Download(argv[2]);
  if (job == "clean") return Clean(argv[2]);
  std::fprintf(stderr, "unknown job %s\n", argv[1]);
  return 2;
}
