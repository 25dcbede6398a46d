#pragma once
// MD5 digests as 32 lowercase hexadecimal characters.
#include <memory>
#include <string>
#include <string_view>

namespace app {

// An MD5 fed piece by piece, for data that passes by once (a download). The
// digest is taken on a thread of its own, one mebibyte block behind, so the
// feeder is never slowed by it; at most four blocks wait at any time.
class Md5Stream {
 public:
  Md5Stream();
  ~Md5Stream();
  Md5Stream(const Md5Stream&) = delete;
  Md5Stream& operator=(const Md5Stream&) = delete;
  void Update(std::string_view bytes);
  // The digest of everything so far; "" when the digest failed. Once only.
  std::string Finish();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Appends the MD5 of the file to `out`. The file is streamed in blocks, so any
// size works in constant memory. False (and `out` unchanged) when the file
// cannot be opened or read.
bool GetFileMd5(const std::string& path, std::string& out);

// Appends the MD5 of the text's bytes to `out`; `out` unchanged on failure.
bool GetTextMd5(const std::string& text, std::string& out);

}  // namespace app
