/*
 * Extracts entries of a ZIP archive held in memory through minizip, with the MemoryStream
 * callbacks taking the place of file I/O so that minizip reads straight from the caller's buffer.
 * OpenFromMemory records the central-directory position of every entry, so EntryInfo and
 * ExtractEntry can jump to an index directly. ExtractEntry first calls EntryInfo, which leaves
 * minizip on that entry, then reads its raw header again. Names are cleaned by CleanEntryName and
 * split by SplitRelativeName, and each folder below the target is opened by descriptor, one
 * component at a time, refusing symbolic links. CopyCurrentEntry inflates data into a PartFile,
 * which is renamed over the target only after the size, the checksum and the caps pass.
 */
#include "login/ZipArchive.h"
#include "core/FileOps.h"

#include <fcntl.h>
#include <glib.h>
#include <minizip/unzip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "core/Text.h"
#include "core/UniqueFd.h"

namespace login {
namespace {

// Upper bound handed to CutToChars for a decoded entry name.
constexpr std::size_t kMaxNameChars = 259;
// Bytes inflated per unzReadCurrentFile call; each chunk is checked against the caps before it is
// written.
constexpr unsigned kChunkSize = 16384;
constexpr std::uint16_t kExtendedTimestampTag = 0x5455;  // "UT"

// ---- minizip reading from memory -------------------------------------------

struct MemoryStream {
  // The caller's archive bytes, not owned; pos is the cursor that MemRead advances and MemSeek
  // moves, and neither lets it pass size.
  const std::uint8_t* data = nullptr;
  std::uint64_t size = 0;
  std::uint64_t pos = 0;
};

// The stream itself is returned as the handle, so every other callback gets the same MemoryStream;
// opening also rewinds it.
voidpf MemOpen(voidpf opaque, const void* /*filename*/, int mode) {
  // Read-only: the archive lives in the executable's resources.
  if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
  static_cast<MemoryStream*>(opaque)->pos = 0;
  return opaque;
}

// Copies at most the bytes left after pos, so asking for 10 with 4 left gives 4; a return of 0 is
// how minizip sees the end of data.
uLong MemRead(voidpf /*opaque*/, voidpf stream, void* buf, uLong size) {
  auto* s = static_cast<MemoryStream*>(stream);
  if (s->pos >= s->size) return 0;
  const std::uint64_t n = std::min<std::uint64_t>(size, s->size - s->pos);
  std::memcpy(buf, s->data + s->pos, static_cast<std::size_t>(n));
  s->pos += n;
  return static_cast<uLong>(n);
}

uLong MemWrite(voidpf, voidpf, const void*, uLong) {
  return 0;
}

ZPOS64_T MemTell(voidpf /*opaque*/, voidpf stream) {
  return static_cast<MemoryStream*>(stream)->pos;
}

// Returns 0 on success and -1 for an unknown origin or a target past the end; seeking exactly to
// size is allowed. Example: size 100, pos 40, SEEK_CUR with offset 2^64-10 lands on 30.
long MemSeek(voidpf /*opaque*/, voidpf stream, ZPOS64_T offset, int origin) {
  auto* s = static_cast<MemoryStream*>(stream);
  std::uint64_t base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
      base = 0;
      break;
    case ZLIB_FILEFUNC_SEEK_CUR:
      base = s->pos;
      break;
    case ZLIB_FILEFUNC_SEEK_END:
      base = s->size;
      break;
    default:
      return -1;
  }
  // minizip moves backwards with SEEK_CUR and an offset that wrapped around
  // (a negative number in an unsigned type), so the sum is taken modulo 2^64.
  const std::uint64_t to = base + offset;
  if (to > s->size) return -1;
  s->pos = to;
  return 0;
}

int MemClose(voidpf, voidpf) {
  return 0;
}
int MemError(voidpf, voidpf) {
  return 0;
}

// Lets unique_ptr call unzClose on the minizip handle when the archive closes.
struct UnzCloser {
  void operator()(void* uf) const {
    if (uf) unzClose(uf);
  }
};
using UnzFilePtr = std::unique_ptr<void, UnzCloser>;

// ---- entry information -----------------------------------------------------

std::int64_t DosTimeToUtc(uLong dosDate) {
  // The high half is the date: bits 9-15 are years since 1980, 5-8 the month (1-12), 0-4 the day.
  // The low half is the time: hours, minutes, and seconds halved, so a stored 29 gives 58 seconds.
  const unsigned date = (dosDate >> 16) & 0xFFFF;
  const unsigned time = dosDate & 0xFFFF;
  std::tm t{};
  t.tm_year = static_cast<int>((date >> 9) & 0x7F) + 1980 - 1900;
  t.tm_mon = static_cast<int>((date >> 5) & 0x0F) - 1;
  t.tm_mday = static_cast<int>(date & 0x1F);
  t.tm_hour = static_cast<int>((time >> 11) & 0x1F);
  t.tm_min = static_cast<int>((time >> 5) & 0x3F);
  t.tm_sec = static_cast<int>((time & 0x1F) * 2);
  t.tm_isdst = -1;  // the stored time is local wall-clock time
  return static_cast<std::int64_t>(std::mktime(&t));
}

std::uint32_t Read16(const unsigned char* p) {
  return p[0] | (p[1] << 8);
}
// Goes through uint32 so the top byte sets the sign of the returned seconds.
std::int32_t Read32(const unsigned char* p) {
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
      (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
}

// Applies an extended-timestamp block: its flag byte says which of the
// modification, access and creation times follow, in that order.
void ApplyExtendedTimestamps(const std::vector<unsigned char>& extra, ZipEntryInfo& info) {
  // Walks tag/length/body records; a record whose length runs past the buffer ends the walk and
  // keeps the times set so far. Example: tag 0x5455, length 5, flags 0x07 sets only the
  // modification time, because the access time's four bytes do not fit and the loop breaks.
  std::size_t pos = 0;
  while (pos + 4 <= extra.size()) {
    const std::uint32_t tag = Read16(&extra[pos]);
    const std::size_t len = Read16(&extra[pos + 2]);
    const std::size_t body = pos + 4;
    if (body + len > extra.size()) return;
    if (tag == kExtendedTimestampTag && len >= 1) {
      const unsigned flags = extra[body];
      std::size_t at = body + 1;
      std::int64_t* fields[] = {&info.modificationTime, &info.accessTime, &info.creationTime};
      for (int bit = 0; bit < 3; ++bit) {
        if (!(flags & (1u << bit))) continue;
        // The central directory often carries only the modification time.
        if (at + 4 > body + len) break;
        *fields[bit] = Read32(&extra[at]);
        at += 4;
      }
    }
    pos = body + len;
  }
}

bool IsDosHost(uLong versionMadeBy) {
  // The host system is the high byte of version-made-by; for the hosts listed here, the low bits
  // of the external attributes are DOS attribute bits.
  const unsigned host = (versionMadeBy >> 8) & 0xFF;
  return host == 0 || host == 7 || host == 11 || host == 14;
}

std::uint32_t EntryAttributes(uLong versionMadeBy, uLong external) {
  if (IsDosHost(versionMadeBy)) {
    return static_cast<std::uint32_t>(external &
                                      (kZipReadOnly | kZipHidden | kZipSystem | kZipFolder | kZipArchive));
  }
  // Other hosts keep a Unix mode in the upper 16 bits. External 0x41ED0000 is mode 040755, a
  // folder with owner write, so it gives kZipArchive|kZipFolder (0x30); a mode without owner write
  // adds kZipReadOnly.
  const std::uint32_t mode = (external >> 16) & 0xFFFF;
  std::uint32_t attrs = kZipArchive;
  if ((mode & S_IFMT) == S_IFDIR) attrs |= kZipFolder;
  if (!(mode & S_IWUSR)) attrs |= kZipReadOnly;
  return attrs;
}

// Byte length of the UTF-8 sequence that starts the (valid) text.
std::size_t FirstCharLength(std::string_view s) {
  if (s.empty()) return 0;
  // g_utf8_next_char goes by the lead byte alone, so the min keeps a cut-off last sequence from
  // reaching past the text.
  const auto* next = g_utf8_next_char(s.data());
  return std::min<std::size_t>(static_cast<std::size_t>(next - s.data()), s.size());
}

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

// ---- writing below the target folder -----------------------------------

bool IsLink(int dir, const std::string& name) {
  struct stat st {};
  // AT_SYMLINK_NOFOLLOW examines the name itself, so a link to a folder counts as a link, not as
  // that folder.
  return ::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

// Creates (if needed) and opens each folder below `dir` in turn, refusing to
// pass through anything that is not a real folder, symbolic links included.
ZipResult OpenFolders(platform::UniqueFd& dir, const std::vector<std::string>& folders) {
  for (const auto& part : folders) {
    // An existing name passes through EEXIST, but it must still open as a directory without
    // following a link. On success dir holds the deepest folder, which the caller then uses for
    // the file.
    if (::mkdirat(dir.get(), part.c_str(), 0755) != 0 && errno != EEXIST) return ZipResult::FolderFailed;
    platform::UniqueFd next(
        ::openat(dir.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // A link is refused as UnsafeName; any other failure, such as a regular file in the way, is
    // FolderFailed.
    if (next.get() < 0) return IsLink(dir.get(), part) ? ZipResult::UnsafeName : ZipResult::FolderFailed;
    dir = std::move(next);
  }
  return ZipResult::Ok;
}

bool IsLinkEntry(uLong versionMadeBy, uLong external) {
  // A Unix mode of S_IFLNK marks a stored symbolic link, whose data is a link target rather than
  // file content.
  return !IsDosHost(versionMadeBy) && ((external >> 16) & S_IFMT) == S_IFLNK;
}

// A file beside the entry's target that takes its bytes until they are all
// checked; it goes away unless Commit renamed it over the target.
class PartFile {
 public:
  PartFile(int dir, const std::string& target, mode_t mode) : dir_(dir), target_(target) {
    // Tries up to 16 random names with O_EXCL, so an existing file, or a link through O_NOFOLLOW,
    // is never opened. Any error other than EEXIST stops the tries, and fd() then stays negative.
    // Only the first 64 bytes of the target name go into the temporary name.
    for (int attempt = 0; attempt < 16 && fd_.get() < 0; ++attempt) {
      name_ = "." + target.substr(0, 64) + ".part-" + std::to_string(g_random_int());
      fd_ = platform::UniqueFd(
          ::openat(dir, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
      if (fd_.get() < 0 && errno != EEXIST) break;
    }
    if (fd_.get() >= 0) ::fchmod(fd_.get(), mode);  // whatever the umask says
  }
  ~PartFile() {
    // Removes the temporary file on every early return of ExtractEntry.
    if (!name_.empty() && !committed_) ::unlinkat(dir_, name_.c_str(), 0);
  }
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;

  int fd() const { return fd_.get(); }
  ZipResult Commit() {
    // Closing first surfaces a deferred write error. renameat within the same folder then replaces
    // the target in one step, so readers see either the old file or the whole new one.
    if (::close(fd_.release()) != 0) return ZipResult::WriteFailed;
    committed_ = ::renameat(dir_, name_.c_str(), dir_, target_.c_str()) == 0;
    return committed_ ? ZipResult::Ok : ZipResult::CreateFailed;
  }

 private:
  int dir_;
  std::string target_;
  std::string name_;
  platform::UniqueFd fd_;
  bool committed_ = false;
};

}  // namespace

// ---- ZipArchive --------------------------------------------------------------

struct ZipArchive::Impl {
  MemoryStream stream;
  UnzFilePtr file;
  std::vector<unz64_file_pos> positions;  // central-directory place of each entry

  // Jumps straight to a recorded entry; an index outside the recorded range is rejected before
  // minizip is asked.
  bool GoTo(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= positions.size()) return false;
    return unzGoToFilePos64(file.get(), &positions[static_cast<std::size_t>(index)]) == UNZ_OK;
  }
};

ZipArchive::ZipArchive() = default;
ZipArchive::~ZipArchive() {
  Close();
}

ZipResult ZipArchive::OpenFromMemory(const void* data, std::size_t size, const ZipLimits& limits) {
  // Closes any earlier archive and resets the limits and byte total before anything can fail, so a
  // failed open leaves nothing open.
  Close();
  limits_ = limits;
  extractedBytes_ = 0;
  if (!data || size == 0) return ZipResult::BadArchive;
  auto impl = std::make_unique<Impl>();
  impl->stream.data = static_cast<const std::uint8_t*>(data);
  impl->stream.size = size;
  zlib_filefunc64_def io{};
  io.zopen64_file = MemOpen;
  io.zread_file = MemRead;
  io.zwrite_file = MemWrite;
  io.ztell64_file = MemTell;
  io.zseek64_file = MemSeek;
  io.zclose_file = MemClose;
  io.zerror_file = MemError;
  io.opaque = &impl->stream;
  impl->file.reset(unzOpen2_64(&impl->stream, &io));
  if (!impl->file) return ZipResult::BadArchive;
  // Walks the central directory once and stops after the last entry or on any error. Passing
  // maxEntries returns before impl_ is set, so the local Impl and its handle are dropped.
  for (int rc = unzGoToFirstFile(impl->file.get()); rc == UNZ_OK; rc = unzGoToNextFile(impl->file.get())) {
    unz64_file_pos pos{};
    if (unzGetFilePos64(impl->file.get(), &pos) != UNZ_OK) break;
    if (impl->positions.size() >= static_cast<std::size_t>(limits_.maxEntries)) return ZipResult::TooLarge;
    impl->positions.push_back(pos);
  }
  impl_ = std::move(impl);
  std::error_code ec;
  const auto cwd = std::filesystem::current_path(ec);
  SetTargetFolder(ec ? std::string(".") : cwd.string());
  return ZipResult::Ok;
}

ZipResult ZipArchive::SetTargetFolder(const std::string& folder) {
  target_ = folder;
  // A path already ending in either separator is kept; "/tmp/out" becomes "/tmp/out/".
  if (target_.empty() || !IsSeparator(target_.back())) target_ += '/';
  return ZipResult::Ok;
}

int ZipArchive::EntryCount() const {
  return impl_ ? static_cast<int>(impl_->positions.size()) : 0;
}

ZipResult ZipArchive::EntryInfo(int index, ZipEntryInfo& info) {
  if (!impl_) return ZipResult::NotOpen;
  if (!impl_->GoTo(index)) return ZipResult::BadIndex;
  unz_file_info64 fi{};
  // This call only learns the lengths of the name and extra field; the second call fills buffers
  // sized from them.
  if (unzGetCurrentFileInfo64(impl_->file.get(), &fi, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
    return ZipResult::BadArchive;
  }
  // One extra zero byte ends the name for the -1 length given to g_utf8_make_valid.
  std::vector<char> rawName(fi.size_filename + 1, '\0');
  std::vector<unsigned char> extra(fi.size_file_extra);
  if (unzGetCurrentFileInfo64(impl_->file.get(), &fi, rawName.data(), static_cast<uLong>(rawName.size()),
                              extra.empty() ? nullptr : extra.data(), static_cast<uLong>(extra.size()),
                              nullptr, 0) != UNZ_OK) {
    return ZipResult::BadArchive;
  }
  // Invalid UTF-8 becomes U+FFFD, like a UTF-8 to UTF-16 conversion would do.
  gchar* valid = g_utf8_make_valid(rawName.data(), -1);
  const std::string decoded = app::CutToChars(valid, kMaxNameChars);
  g_free(valid);

  info = ZipEntryInfo{};
  info.index = index;
  info.name = CleanEntryName(decoded);
  info.attributes = EntryAttributes(fi.version, fi.external_fa);
  // All three times start as the DOS time; a UT block then overwrites the ones it carries.
  info.modificationTime = info.accessTime = info.creationTime = DosTimeToUtc(fi.dosDate);
  ApplyExtendedTimestamps(extra, info);
  info.compressedSize = fi.compressed_size;
  info.uncompressedSize = fi.uncompressed_size;
  return ZipResult::Ok;
}

ZipResult ZipArchive::ExtractEntry(int index, const std::string& name) {
  if (!impl_) return ZipResult::NotOpen;
  ZipEntryInfo info;
  // EntryInfo also leaves minizip on this entry, which the next call and unzOpenCurrentFile rely
  // on.
  if (const auto rc = EntryInfo(index, info); rc != ZipResult::Ok) return rc;
  unz_file_info64 fi{};
  if (unzGetCurrentFileInfo64(impl_->file.get(), &fi, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
    return ZipResult::BadArchive;
  }

  std::vector<std::string> folders;
  std::string file;
  if (!SplitRelativeName(name, folders, file)) return ZipResult::UnsafeName;
  const bool isFolder = (info.attributes & kZipFolder) != 0;
  // A folder entry named "a/b" has "b" as its file part, so it moves to the folder list and both
  // get created.
  if (isFolder && !file.empty()) {
    folders.push_back(file);
    file.clear();
  }

  // The target folder itself is the caller's choice and may well be reached
  // through a link (a moved home, say); only what lies below it is checked.
  g_mkdir_with_parents(target_.c_str(), 0755);
  platform::UniqueFd dir(::open(target_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) return ZipResult::FolderFailed;
  // Folders are made before the checks on encryption, method and links, so a refused file entry
  // can still leave its folders behind.
  if (const auto rc = OpenFolders(dir, folders); rc != ZipResult::Ok) return rc;
  if (isFolder) return ZipResult::Ok;
  // A file entry whose name ends in a separator, or in ".", has no file part.
  if (file.empty()) return ZipResult::CreateFailed;
  // Bit 0 of the general-purpose flag marks an encrypted entry.
  if (fi.flag & 1) return ZipResult::Encrypted;

  if (fi.compression_method != 0 && fi.compression_method != Z_DEFLATED) return ZipResult::Unsupported;
  if (IsLinkEntry(fi.version, fi.external_fa)) return ZipResult::Unsupported;
  // A link already standing at the file's name is refused rather than replaced.
  if (IsLink(dir.get(), file)) return ZipResult::UnsafeName;

  // The mode follows the read-only flag alone: 0444 with it, 0644 without.
  const mode_t mode = (info.attributes & kZipReadOnly) ? 0444 : 0644;
  PartFile out(dir.get(), file, mode);
  if (out.fd() < 0) return ZipResult::CreateFailed;
  if (unzOpenCurrentFile(impl_->file.get()) != UNZ_OK) return ZipResult::DataError;
  ZipResult result = CopyCurrentEntry(out.fd(), fi);
  // Reports a wrong checksum once all data was read.
  if (unzCloseCurrentFile(impl_->file.get()) != UNZ_OK && result == ZipResult::Ok)
    result = ZipResult::DataError;
  if (result != ZipResult::Ok) return result;
  // Times are set on the still-open temporary file so the renamed target keeps them; element 0 is
  // the access time, element 1 the modification time.
  const timespec times[2] = {{static_cast<time_t>(info.accessTime), 0},
                             {static_cast<time_t>(info.modificationTime), 0}};
  ::futimens(out.fd(), times);
  return out.Commit();
}

// Inflates the open entry into `fd`, held to the caps and to the size the
// directory declares (a larger stream is damaged, or a lie).
ZipResult ZipArchive::CopyCurrentEntry(int fd, const unz_file_info64_s& fi) {
  std::vector<char> chunk(kChunkSize);
  std::uint64_t written = 0;
  for (;;) {
    const int n = unzReadCurrentFile(impl_->file.get(), chunk.data(), kChunkSize);
    if (n < 0) return ZipResult::DataError;
    // A stream that ends short of the declared size is a DataError too.
    if (n == 0) return written == fi.uncompressed_size ? ZipResult::Ok : ZipResult::DataError;
    written += static_cast<std::uint64_t>(n);
    // Counts bytes of every entry since the open, including entries that later failed.
    extractedBytes_ += static_cast<std::uint64_t>(n);
    if (written > limits_.maxEntryBytes || extractedBytes_ > limits_.maxTotalBytes)
      return ZipResult::TooLarge;
    // With the defaults and 10,000 compressed bytes, reaching 2,000,000 written gives 2,000,000 /
    // 10,000 = 200, which meets maxRatio and stops. Below 1 MiB no ratio applies. The max keeps a
    // zero compressed size from dividing by zero.
    if (written > limits_.ratioFloorBytes &&
        written / std::max<std::uint64_t>(fi.compressed_size, 1) >= limits_.maxRatio)
      return ZipResult::TooLarge;
    // Checked before writing, so no byte past the declared size reaches the file.
    if (written > fi.uncompressed_size) return ZipResult::DataError;
    if (!platform::WriteAll(fd, chunk.data(), static_cast<std::size_t>(n))) return ZipResult::WriteFailed;
  }
}

ZipResult ZipArchive::Close() {
  if (!impl_) return ZipResult::NotOpen;
  // Releasing impl_ closes the minizip handle through UnzCloser; target_ and the limits stay as
  // they are.
  impl_.reset();
  return ZipResult::Ok;
}

// ---- names -------------------------------------------------------------------

std::string CleanEntryName(std::string_view stored) {
  std::string name(stored);
  // Repeats until a pass changes nothing. Example: "C:\dir\..\x" loses "C:", then the leading "\",
  // then everything through "\..\", leaving "x". The drive test looks at the first UTF-8
  // character, so any single character before ':' is dropped with it.
  for (;;) {
    const std::size_t first = FirstCharLength(name);
    if (name.size() > first && name[first] == ':') {
      name.erase(0, first + 1);
      continue;
    }
    if (!name.empty() && IsSeparator(name[0])) {
      name.erase(0, 1);
      continue;
    }
    bool cut = false;
    for (const char* up : {"\\..\\", "\\../", "/../", "/..\\"}) {
      const auto at = name.find(up);
      if (at != std::string::npos) {
        // Erases through the end of the four-byte match, so the ".." and both of its separators
        // go.
        name.erase(0, at + 4);
        cut = true;
        break;
      }
    }
    if (!cut) return name;
  }
}

bool SplitRelativeName(std::string_view name, std::vector<std::string>& folders, std::string& file) {
  folders.clear();
  file.clear();
  // Example: "a/./b//c.txt" gives the folders "a" and "b" and the file "c.txt", while "a/../b"
  // fails.
  if (name.empty() || IsSeparator(name[0])) return false;
  // The system reads a name only up to a zero byte: "..\0x" would be "..".
  if (name.find('\0') != std::string_view::npos) return false;
  const std::size_t first = FirstCharLength(name);
  // The same drive test as in CleanEntryName, here a refusal.
  if (name.size() > first && name[first] == ':') return false;
  const auto lastSep = name.find_last_of("/\\");
  const std::string_view folderPart =
      lastSep == std::string_view::npos ? std::string_view{} : name.substr(0, lastSep);
  const std::string_view filePart = lastSep == std::string_view::npos ? name : name.substr(lastSep + 1);
  std::size_t pos = 0;
  // After a trailing separator pos reaches folderPart's size; the search then finds nothing, and
  // the empty last part is skipped.
  while (pos <= folderPart.size() && !folderPart.empty()) {
    const auto end = folderPart.find_first_of("/\\", pos);
    const auto part =
        folderPart.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    if (part == "..") return false;
    if (!part.empty() && part != ".") folders.emplace_back(part);
    if (end == std::string_view::npos) break;
    pos = end + 1;
  }
  if (filePart == "..") return false;
  // A name ending in a separator leaves file empty, as does a final ".".
  if (filePart != ".") file = std::string(filePart);
  return true;
}

}  // namespace login
