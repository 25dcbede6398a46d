/*
 * Checks the MD5 helpers: text digests are appended to the output, a stream fed in pieces of any
 * size matches the whole, file digests match md5sum's, a sparse file past 4 GiB digests correctly,
 * and a failed read leaves the output unchanged.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "core/Digest.h"
#include "core/tests/AppTestHome.h"

using namespace app;
namespace fs = std::filesystem;
using testing_support::WriteFile;

namespace {
// Runs md5sum and keeps the first 32 characters it prints, the hex digest before the file name;
// empty when the command cannot start or prints less.
std::string Md5sum(const fs::path& p) {
  const std::string cmd = "md5sum '" + p.string() + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
  std::array<char, 33> buf{};
  if (!pipe || fread(buf.data(), 1, 32, pipe.get()) != 32) return {};
  return std::string(buf.data(), 32);
}
}  // namespace

TEST(Digest, TextDigest) {
  std::string out;
  EXPECT_TRUE(GetTextMd5("", out));
  EXPECT_EQ(out, "d41d8cd98f00b204e9800998ecf8427e");
  // The preset text shows that GetTextMd5 appends to the output instead of replacing it.
  out = "keep:";
  EXPECT_TRUE(GetTextMd5("abc", out));
  EXPECT_EQ(out, "keep:900150983cd24fb0d6963f7d28e17f72");
}

// Pieces of every size, across the stream's block edges, digest as the whole.
TEST(Digest, StreamedPiecesDigestAsTheWhole) {
  // 5 MiB plus 333 bytes, so none of the piece sizes divides it and the last piece is short; the
  // i*131 mod 251 pattern keeps neighbouring blocks unlike each other.
  std::string whole(5 * 1024 * 1024 + 333, '\0');
  for (size_t i = 0; i < whole.size(); ++i) whole[i] = static_cast<char>(i * 131 % 251);
  std::string expected;
  ASSERT_TRUE(GetTextMd5(whole, expected));
  for (const size_t piece : {size_t{1}, size_t{16384}, size_t{1024 * 1024}, size_t{3 * 1024 * 1024 + 7}}) {
    Md5Stream stream;
    const std::string_view bytes(whole);
    // substr clamps the last piece to the bytes that remain.
    for (size_t at = 0; at < bytes.size(); at += piece) stream.Update(bytes.substr(at, piece));
    EXPECT_EQ(stream.Finish(), expected) << piece;
    EXPECT_EQ(stream.Finish(), "") << "a digest is finished once";
  }
  // A stream that was never fed finishes with the empty text's digest.
  Md5Stream nothing;
  EXPECT_EQ(nothing.Finish(), "d41d8cd98f00b204e9800998ecf8427e");
  Md5Stream dropped;  // ends without Finish
  dropped.Update("abc");
}

TEST(Digest, FilesAgreeWithMd5sum) {
  // The files live in the temporary home shared by this executable's tests.
  const fs::path dir = AppHome().root() / "md5";
  WriteFile(dir / "empty", "");
  WriteFile(dir / "small", "The quick brown fox jumps over the lazy dog");
  std::string odd(1024 * 1024 + 17, '\0');
  for (size_t i = 0; i < odd.size(); ++i) odd[i] = static_cast<char>(i * 131 % 251);
  WriteFile(dir / "odd-size", odd);
  for (const char* name : {"empty", "small", "odd-size"}) {
    std::string out;
    EXPECT_TRUE(GetFileMd5((dir / name).string(), out)) << name;
    EXPECT_EQ(out, Md5sum(dir / name)) << name;
  }
}

// A sparse file past the 32-bit limits: data at the start, around 4 GiB and at
// the end, holes elsewhere. Streaming keeps memory constant. The digest is
// md5sum's for this exact file, fixed here so the test reads it once.
TEST(Digest, SparseFileBeyondFourGiB) {
  const fs::path p = AppHome().root() / "md5" / "sparse";
  fs::create_directories(p.parent_path());
  const int fd = ::open(p.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  // 2^32 bytes; "middle" starts 3 bytes before it, so its bytes straddle the 32-bit offset.
  const off_t fourGiB = off_t{1} << 32;
  ASSERT_EQ(::pwrite(fd, "head", 4, 0), 4);
  ASSERT_EQ(::pwrite(fd, "middle", 6, fourGiB - 3), 6);
  // Extending to 4 GiB plus 300 MiB leaves holes, which read as zeros, and the tail is written
  // into the file's last 4 bytes.
  ASSERT_EQ(::ftruncate(fd, fourGiB + (off_t{300} << 20)), 0);
  ASSERT_EQ(::pwrite(fd, "tail", 4, fourGiB + (off_t{300} << 20) - 4), 4);
  ::close(fd);
  std::string out;
  ASSERT_TRUE(GetFileMd5(p.string(), out));
  EXPECT_EQ(out, "090ddd3be8f01139e494fb6c2d944530");
  // Removed so the 4.3 GiB file does not stay in the temporary home.
  fs::remove(p);
}

TEST(Digest, UnreadableFileLeavesOutputAlone) {
  std::string out = "untouched";
  EXPECT_FALSE(GetFileMd5((AppHome().root() / "no-such-file").string(), out));
  // A folder cannot be read as a file either.
  EXPECT_FALSE(GetFileMd5(AppHome().root().string(), out));  // a folder
  EXPECT_EQ(out, "untouched");
}
