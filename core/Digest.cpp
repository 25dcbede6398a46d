#include "core/Digest.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "core/UniqueFd.h"

namespace app {
namespace {

struct MdCtxDeleter {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxDeleter>;

std::string Hex(const unsigned char* d, unsigned len) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string s;
  s.reserve(len * 2);
  for (unsigned i = 0; i < len; ++i) {
    s.push_back(kDigits[d[i] >> 4]);
    s.push_back(kDigits[d[i] & 0xF]);
  }
  return s;
}

MdCtx NewMd5() {
  MdCtx ctx(EVP_MD_CTX_new());
  if (ctx && EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) ctx.reset();
  return ctx;
}

bool Finish(EVP_MD_CTX* ctx, std::string& out) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned len = 0;
  if (EVP_DigestFinal_ex(ctx, md, &len) != 1) return false;
  out += Hex(md, len);
  return true;
}

}  // namespace

bool GetFileMd5(const std::string& path, std::string& out) {
  platform::UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid()) return false;
  const int fd = file.get();
  MdCtx ctx = NewMd5();
  if (!ctx) return false;
  posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  std::vector<unsigned char> block(1 << 20);
  for (;;) {
    const ssize_t n = ::read(fd, block.data(), block.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    if (EVP_DigestUpdate(ctx.get(), block.data(), static_cast<size_t>(n)) != 1) return false;
  }
  return Finish(ctx.get(), out);
}

struct Md5Stream::Impl {
  MdCtx ctx = NewMd5();
  bool failed = false;
};

Md5Stream::Md5Stream() : impl_(std::make_unique<Impl>()) {
  impl_->failed = !impl_->ctx;
}

Md5Stream::~Md5Stream() = default;

void Md5Stream::Update(std::string_view bytes) {
  if (!impl_->failed && EVP_DigestUpdate(impl_->ctx.get(), bytes.data(), bytes.size()) != 1)
    impl_->failed = true;
}

std::string Md5Stream::Finish() {
  std::string out;
  if (impl_->failed || !app::Finish(impl_->ctx.get(), out)) return {};
  impl_->failed = true;  // a context is finished once
  return out;
}

bool GetTextMd5(const std::string& text, std::string& out) {
  MdCtx ctx = NewMd5();
  if (!ctx || EVP_DigestUpdate(ctx.get(), text.data(), text.size()) != 1) return false;
  return Finish(ctx.get(), out);
}

}  // namespace app
