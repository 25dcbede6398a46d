/*
 * Computes MD5 digests through OpenSSL's EVP interface and renders them as lowercase hex.
 * GetFileMd5 and GetTextMd5 hash in one call on the caller's thread. Md5Stream collects bytes into
 * mebibyte blocks in Update and hands each full block through a bounded queue to a worker thread
 * that feeds the context. Finish queues the partial block, stops the worker and reads the digest;
 * only the worker touches the context until Stop has joined it.
 */
#include "core/Digest.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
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
    // Each byte yields two digits, high nibble first, so 0x3a becomes "3a".
    s.push_back(kDigits[d[i] >> 4]);
    s.push_back(kDigits[d[i] & 0xF]);
  }
  return s;
}

MdCtx NewMd5() {
  MdCtx ctx(EVP_MD_CTX_new());
  // A context that cannot be initialised is dropped, so callers see a null MdCtx for either
  // failure.
  if (ctx && EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) ctx.reset();
  return ctx;
}

bool Finish(EVP_MD_CTX* ctx, std::string& out) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned len = 0;
  if (EVP_DigestFinal_ex(ctx, md, &len) != 1) return false;
  // The digest is appended, never assigned, and `out` stays untouched when finalisation fails.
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
  // Only a read-ahead hint; its result is ignored.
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
  static constexpr size_t kBlockBytes = 1 << 20;
  static constexpr size_t kMaxWaiting = 4;

  MdCtx ctx = NewMd5();
  std::string block;  // filling; handed over when full
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::string> waiting;
  bool ending = false;
  bool failed = false;  // read by the worker only until it ends
  std::thread worker;

  Impl() {
    failed = !ctx;
    block.reserve(kBlockBytes);
    worker = std::thread([this] { Digest(); });
  }

  ~Impl() { Stop(); }

  void Digest() {
    for (;;) {
      std::string next;
      {
        std::unique_lock lock(mutex);
        // Woken by a new block or by Stop. After `ending` is set, the loop keeps draining until
        // the queue is empty, so every block handed in before Stop is digested.
        changed.wait(lock, [&] { return ending || !waiting.empty(); });
        if (waiting.empty()) return;
        next = std::move(waiting.front());
        waiting.pop_front();
      }
      // Wakes a feeder blocked in Hand, now that a queue slot is free.
      changed.notify_all();
      if (!failed && EVP_DigestUpdate(ctx.get(), next.data(), next.size()) != 1) failed = true;
    }
  }

  void Hand(std::string full) {
    std::unique_lock lock(mutex);
    // Back-pressure: while four blocks are queued the feeder waits, which bounds the queue's
    // memory.
    changed.wait(lock, [&] { return waiting.size() < kMaxWaiting; });
    waiting.push_back(std::move(full));
    changed.notify_all();
  }

  void Stop() {
    // The check makes Stop safe to call twice, since the destructor calls it again after Finish
    // has already joined the worker.
    if (!worker.joinable()) return;
    {
      std::lock_guard lock(mutex);
      ending = true;
    }
    changed.notify_all();
    worker.join();
  }
};

Md5Stream::Md5Stream() : impl_(std::make_unique<Impl>()) {}

Md5Stream::~Md5Stream() = default;

void Md5Stream::Update(std::string_view bytes) {
  while (!bytes.empty()) {
    // Example: with 1,000 bytes already in the block and 2 MiB arriving, the first pass takes
    // 1,047,576 bytes to fill the block, the second takes a full 1,048,576, and the last 1,000
    // bytes stay in the block.
    const size_t take = std::min(bytes.size(), Impl::kBlockBytes - impl_->block.size());
    impl_->block.append(bytes.substr(0, take));
    bytes.remove_prefix(take);
    if (impl_->block.size() == Impl::kBlockBytes) {
      // std::exchange moves the full block out and leaves an empty string without capacity, hence
      // the fresh reserve.
      impl_->Hand(std::exchange(impl_->block, {}));
      impl_->block.reserve(Impl::kBlockBytes);
    }
  }
}

std::string Md5Stream::Finish() {
  // Once the worker is joined, a second call returns "" instead of finalising the context twice.
  if (!impl_->worker.joinable()) return {};  // finished before
  if (!impl_->block.empty()) impl_->Hand(std::exchange(impl_->block, {}));
  impl_->Stop();
  std::string out;
  // `failed` is read only after Stop's join, so no lock is needed here.
  if (impl_->failed || !app::Finish(impl_->ctx.get(), out)) return {};
  return out;
}

bool GetTextMd5(const std::string& text, std::string& out) {
  MdCtx ctx = NewMd5();
  if (!ctx || EVP_DigestUpdate(ctx.get(), text.data(), text.size()) != 1) return false;
  return Finish(ctx.get(), out);
}

}  // namespace app
