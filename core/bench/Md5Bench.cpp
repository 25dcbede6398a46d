// Throughput of GetFileMd5 on one file, printed beside `openssl dgst -md5` on
// the same file. Usage: md5_bench [file] (default: a 1 GiB file it writes).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Digest.h"

namespace {

// The file every benchmark iteration reads, set in main before the benchmarks run: the first
// argument left after the library takes its own flags, or the generated file.
std::string g_file;

// Each iteration digests the whole file again; iterations times file size gives the library the
// byte count it reports as throughput, and DoNotOptimize keeps the digest from being discarded.
void BM_GetFileMd5(benchmark::State& state) {
  const auto size = std::filesystem::file_size(g_file);
  for (auto _ : state) {
    std::string out;
    if (!app::GetFileMd5(g_file, out)) state.SkipWithError("cannot read the file");
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

// One timed run, process start included: file size in MiB over seconds, so 1 GiB in 2 s gives 512.
// A failing command gives 0.
double OpensslMBps() {
  const auto size = std::filesystem::file_size(g_file);
  const std::string cmd = "openssl dgst -md5 '" + g_file + "' > /dev/null";
  const auto t0 = std::chrono::steady_clock::now();
  if (std::system(cmd.c_str()) != 0) return 0;
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return static_cast<double>(size) / (1 << 20) / s;
}

// Writes 1024 blocks of 1 MiB, 1 GiB in all, each byte derived from its index so the content is
// not uniform; a failed write stops early and leaves a shorter file.
std::string MakeFile() {
  const std::string path = (std::filesystem::temp_directory_path() / "mrln-md5-bench.bin").string();
  const int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
  std::vector<char> block(1 << 20);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 2654435761u >> 13);
  for (int i = 0; i < 1024; ++i) {
    if (::write(fd, block.data(), block.size()) < 0) break;
  }
  ::close(fd);
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Only a file the benchmark made itself is removed at the end.
  const bool made = argc < 2;
  g_file = made ? MakeFile() : argv[1];
  BENCHMARK(BM_GetFileMd5)->Unit(benchmark::kMillisecond)->MinTime(2.0);
  benchmark::RunSpecifiedBenchmarks();
  std::printf("openssl dgst -md5 on the same file: %.1f MB/s\n", OpensslMBps());
  if (made) std::filesystem::remove(g_file);
  return 0;
}
