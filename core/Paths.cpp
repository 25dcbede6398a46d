/*
 * Reads ELF headers for three jobs: version text from "Vex" notes of type 1, whether a file would
 * run on this machine, and (along with a folder check) whether an executable sits in a packaged
 * layout. GetFileVersionText finds notes through a file's section header table. RunningVersionText
 * reads the same notes from the running program's mapped note segments. Both pass the notes to
 * CollectVexNotes and return kNoVersionText when no note is found. IsExecutableForThisMachine
 * compares a file's ELF identity with /proc/self/exe's.
 */
#include "core/Paths.h"

#include <dirent.h>
#include <elf.h>
#include <link.h>
#include <sys/stat.h>

#include <cctype>
#include <climits>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include "core/FileOps.h"

namespace app {

namespace {

// Reads the whole range [offset, offset + size) or nothing.
bool ReadAt(std::ifstream& f, uint64_t offset, uint64_t size, std::vector<unsigned char>& out) {
  if (size > (64u << 20)) return false;  // no sane note or header table is this big
  out.resize(static_cast<size_t>(size));
  // A previous short read leaves eof/fail set, and seekg would then fail, so the state is cleared
  // before each seek.
  f.clear();
  f.seekg(static_cast<std::streamoff>(offset));
  if (!f) return false;
  f.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size));
  // A file shorter than offset + size gives a short count and so false; callers never see a
  // partial buffer.
  return static_cast<uint64_t>(f.gcount()) == size;
}

// The first `size` bytes of the file, when they begin with the ELF magic.
bool ReadElfHeader(std::ifstream& f, uint64_t size, std::vector<unsigned char>& out) {
  static constexpr unsigned char kMagic[] = {0x7f, 'E', 'L', 'F'};
  // Because ReadAt must fill all of size, a file shorter than 64 bytes is not treated as ELF by
  // GetFileVersionText.
  return ReadAt(f, 0, size, out) && std::memcmp(out.data(), kMagic, sizeof kMagic) == 0;
}

uint64_t ReadUint(const unsigned char* p, int bytes, bool little) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) {
    // Bytes {0x34, 0x12} give 0x1234 when little and 0x3412 when big.
    const int shift = little ? 8 * i : 8 * (bytes - 1 - i);
    v |= static_cast<uint64_t>(p[i]) << shift;
  }
  return v;
}

// Walks one SHT_NOTE section and appends the text of every "Vex" note of type 1.
void CollectVexNotes(const std::vector<unsigned char>& sec, bool little, std::string& out, bool& found) {
  size_t pos = 0;
  // Note names and descriptors are padded to 4 bytes: 5 rounds to 8, 4 stays 4.
  auto align4 = [](size_t v) { return (v + 3) & ~size_t{3}; };
  // Each note begins with a 12-byte header: namesz, descsz, type.
  while (pos + 12 <= sec.size()) {
    const auto namesz = ReadUint(&sec[pos], 4, little);
    const auto descsz = ReadUint(&sec[pos + 4], 4, little);
    const auto type = ReadUint(&sec[pos + 8], 4, little);
    const size_t nameAt = pos + 12;
    // Bounding both sizes by the section size first keeps the additions below from overflowing.
    // Any note that does not fit ends the walk.
    if (namesz > sec.size() || descsz > sec.size()) return;
    const size_t descAt = nameAt + align4(namesz);
    if (descAt + descsz > sec.size()) return;
    const std::string name(reinterpret_cast<const char*>(&sec[nameAt]),
                           strnlen(reinterpret_cast<const char*>(&sec[nameAt]), namesz));
    if (name == "Vex" && type == 1) {
      const char* d = reinterpret_cast<const char*>(&sec[descAt]);
      // The texts of several matching notes are appended in the order they occur.
      out.append(d, strnlen(d, descsz));
      found = true;
    }
    pos = descAt + align4(descsz);
  }
}

}  // namespace

std::string GetFileVersionText(const std::string& path) {
  // A missing path gives an empty string, not kNoVersionText.
  if (!platform::PathExists(path)) return {};
  std::ifstream f(path, std::ios::binary);
  std::vector<unsigned char> ident;
  if (!f || !ReadElfHeader(f, 64, ident)) return kNoVersionText;
  // e_ident[4] is the class (1 for 32-bit, 2 for 64-bit); e_ident[5] is the data encoding (1 for
  // little-endian, 2 for big-endian).
  const bool is64 = ident[4] == 2;
  const bool little = ident[5] == 1;
  if ((ident[4] != 1 && !is64) || (ident[5] != 1 && ident[5] != 2)) return kNoVersionText;
  const int word = is64 ? 8 : 4;
  // e_shoff, e_shentsize and e_shnum sit at different offsets in the 32-bit and 64-bit headers.
  const uint64_t shoff = ReadUint(&ident[is64 ? 0x28 : 0x20], word, little);
  const uint64_t shentsize = ReadUint(&ident[is64 ? 0x3A : 0x2E], 2, little);
  const uint64_t shnum = ReadUint(&ident[is64 ? 0x3C : 0x30], 2, little);
  // An entry smaller than a full section header would let the reads of sh_offset and sh_size below
  // run past it.
  if (shoff == 0 || shnum == 0 || shentsize < static_cast<uint64_t>(is64 ? 64 : 40)) return kNoVersionText;
  std::vector<unsigned char> table;
  // Both factors come from 16-bit fields, so the product cannot overflow; ReadAt still refuses
  // anything over 64 MiB.
  if (!ReadAt(f, shoff, shentsize * shnum, table)) return kNoVersionText;
  std::string text;
  bool found = false;
  for (uint64_t i = 0; i < shnum; ++i) {
    const unsigned char* sh = &table[i * shentsize];
    if (ReadUint(sh + 4, 4, little) != 7 /* SHT_NOTE */) continue;
    const uint64_t off = ReadUint(sh + (is64 ? 0x18 : 0x10), word, little);
    const uint64_t size = ReadUint(sh + (is64 ? 0x20 : 0x14), word, little);
    std::vector<unsigned char> sec;
    // A section that cannot be read is skipped; the other sections are still searched.
    if (ReadAt(f, off, size, sec)) CollectVexNotes(sec, little, text, found);
  }
  return found ? text : std::string(kNoVersionText);
}

std::string RunningVersionText() {
  // The running program is the first object dl_iterate_phdr reports; its
  // note segments are mapped, so nothing needs /proc or the file.
  struct Found {
    std::string text;
    bool found = false;
  } result;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* out = static_cast<Found*>(data);
        for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& ph = info->dlpi_phdr[i];
          if (ph.p_type != PT_NOTE) continue;
          // The load bias plus p_vaddr gives the segment's address in this process.
          const auto* start = reinterpret_cast<const unsigned char*>(info->dlpi_addr + ph.p_vaddr);
          const std::vector<unsigned char> segment(start, start + ph.p_memsz);
          // The running program's notes use this machine's byte order, which the compiler reports.
          CollectVexNotes(segment, __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, out->text, out->found);
        }
        // A nonzero return stops the iteration after the first object.
        return 1;  // the program itself only, not its libraries
      },
      &result);
  return result.found ? result.text : std::string(kNoVersionText);
}

namespace {

// The identifying part of an ELF header: class, byte order, type, machine.
struct ElfKind {
  unsigned char elfClass = 0;
  unsigned char byteOrder = 0;
  uint64_t type = 0;
  uint64_t machine = 0;
};

std::optional<ElfKind> ReadElfKind(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::vector<unsigned char> h;
  if (!f || !ReadElfHeader(f, 20, h)) return std::nullopt;
  const bool little = h[5] == 1;
  // e_type is at offset 16 and e_machine at 18; both are read in the file's own byte order.
  return ElfKind{h[4], h[5], ReadUint(&h[16], 2, little), ReadUint(&h[18], 2, little)};
}

}  // namespace

bool IsExecutableForThisMachine(const std::string& path) {
  // The running program is examined only once per process; a failed read here makes every later
  // check return false.
  static const std::optional<ElfKind> self = ReadElfKind("/proc/self/exe");
  const std::optional<ElfKind> kind = ReadElfKind(path);
  if (!self || !kind) return false;
  constexpr uint64_t kExecutable = 2, kSharedObject = 3;  // ET_EXEC, ET_DYN (position-independent)
  return kind->elfClass == self->elfClass && kind->byteOrder == self->byteOrder &&
         kind->machine == self->machine && (kind->type == kExecutable || kind->type == kSharedObject);
}

bool IsPackagedExecutable(const std::string& executable) {
  const auto slash = executable.find_last_of('/');
  if (slash == std::string::npos) return false;
  const std::string folder = executable.substr(0, slash);
  const auto parentSlash = folder.find_last_of('/');
  // "games" is where Debian's package puts it; "bin" is any other install.
  const std::string leaf = folder.substr(parentSlash == std::string::npos ? 0 : parentSlash + 1);
  if (parentSlash == std::string::npos || (leaf != "bin" && leaf != "games")) return false;
  const std::string metainfo =
      folder.substr(0, parentSlash) + "/share/metainfo/" + MRLN_APP_ID + ".metainfo.xml";
  struct stat st {};
  // For "/usr/games/x" this checks for "/usr/share/metainfo/" + MRLN_APP_ID + ".metainfo.xml", and
  // the file must be a regular file.
  return ::stat(metainfo.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolderEmpty(const std::string& folder) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
  // A folder that cannot be opened, whether missing or unreadable, counts as empty.
  if (!dir) return true;
  while (const dirent* e = readdir(dir.get())) {
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) return false;
  }
  return true;
}

}  // namespace app
