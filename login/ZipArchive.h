#pragma once
// A thin extraction layer over minizip's unzip interface for archives held in
// memory (the default files compiled into the launcher).
//
// Names stored in an archive are never trusted: EntryInfo applies the usual
// clean-up of drive letters, leading separators and "..\" prefixes, and
// ExtractEntry refuses, on top of that, every name that would still leave the
// target folder (absolute names, ".." components) or pass through a symbolic
// link below it. Nothing is ever written outside the target folder.
//
// Extraction is capped (entries per archive, bytes per entry and per archive,
// and the inflation ratio of large entries), only stored and deflated entries
// are decoded, and symbolic-link entries are refused. An entry is written to a
// temporary file beside its target and renamed over it only once all of it
// was read and checked, so a failed entry leaves the old file (or none).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct unz_file_info64_s;

namespace login {

enum class ZipResult {
  Ok = 0,
  NotOpen,       // no archive is open
  BadArchive,    // the bytes are not a readable ZIP archive
  BadIndex,      // no entry with that index
  UnsafeName,    // the name would land outside the target folder
  FolderFailed,  // a folder could not be created or opened
  CreateFailed,  // the file could not be created
  WriteFailed,   // writing the file failed; nothing of it stays
  DataError,     // damaged compressed data, a wrong checksum or size
  Encrypted,     // password-protected entries are not supported
  Unsupported,   // a compression method other than stored or deflate, or a link
  TooLarge,      // past a cap on entries, bytes or inflation ratio
};

// The caps every archive is held to. The launcher's own archive holds a
// settings file and an icon; these leave room for far more.
struct ZipLimits {
  int maxEntries = 10000;
  std::uint64_t maxEntryBytes = 16ull << 20;
  std::uint64_t maxTotalBytes = 64ull << 20;
  // Past `ratioFloorBytes`, an entry may inflate to at most this many times
  // its compressed size (deflate itself tops out near 1,032).
  std::uint64_t maxRatio = 200;
  std::uint64_t ratioFloorBytes = 1ull << 20;
};

// Attribute flags of an entry, with the values of the DOS attribute byte.
enum ZipAttribute : std::uint32_t {
  kZipReadOnly = 0x01,
  kZipHidden = 0x02,
  kZipSystem = 0x04,
  kZipFolder = 0x10,
  kZipArchive = 0x20,
};

struct ZipEntryInfo {
  int index = -1;
  std::string name;  // UTF-8, at most 259 characters, cleaned up
  std::uint32_t attributes = 0;
  // Seconds since the Unix epoch, UTC. The stored DOS time is local time; an
  // extended-timestamp ("UT") block replaces the times it carries.
  std::int64_t accessTime = 0;
  std::int64_t creationTime = 0;
  std::int64_t modificationTime = 0;
  std::uint64_t compressedSize = 0;
  std::uint64_t uncompressedSize = 0;
};

class ZipArchive {
 public:
  ZipArchive();
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // Opens an archive held in memory; the bytes must outlive the archive.
  // The target folder starts as the current folder. More entries than the
  // limits allow: TooLarge, and nothing is open.
  ZipResult OpenFromMemory(const void* data, std::size_t size, const ZipLimits& limits = {});
  // Extracted names are relative to this folder; a "/" is added when the path
  // ends in neither "/" nor "\".
  ZipResult SetTargetFolder(const std::string& folder);
  int EntryCount() const;
  ZipResult EntryInfo(int index, ZipEntryInfo& info);
  // Writes the entry below the target folder under `name`, replacing an
  // existing file. Folders are created with their missing parents.
  ZipResult ExtractEntry(int index, const std::string& name);
  ZipResult Close();

  const std::string& TargetFolder() const { return target_; }

 private:
  struct Impl;
  ZipResult CopyCurrentEntry(int fd, const unz_file_info64_s& fi);
  std::unique_ptr<Impl> impl_;
  std::string target_;
  ZipLimits limits_;
  std::uint64_t extractedBytes_ = 0;  // over all entries since the archive was opened
};

// The clean-up of a stored name: drops drive letters, leading separators and
// everything up to a "\..\" (or "\../", "/../", "/..\") until none is left.
std::string CleanEntryName(std::string_view name);

// Splits a name into the folders and the file below the target folder, or
// returns false when the name is absolute, names a drive, has a ".."
// component or holds a zero byte. "." and empty components are dropped; both
// "/" and "\" separate.
bool SplitRelativeName(std::string_view name, std::vector<std::string>& folders, std::string& file);

}  // namespace login
