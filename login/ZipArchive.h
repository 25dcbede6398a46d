#pragma once
// A thin extraction layer over minizip's unzip interface for archives held in
// memory (the default files compiled into the launcher).
//
// Names stored in an archive are never trusted: EntryInfo applies the usual
// clean-up of drive letters, leading separators and "..\" prefixes, and
// ExtractEntry refuses, on top of that, every name that would still leave the
// target folder (absolute names, ".." components) or pass through a symbolic
// link below it. Nothing is ever written outside the target folder.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace login {

enum class ZipResult {
  Ok = 0,
  NotOpen,       // no archive is open
  BadArchive,    // the bytes are not a readable ZIP archive
  BadIndex,      // no entry with that index
  UnsafeName,    // the name would land outside the target folder
  FolderFailed,  // a folder could not be created or opened
  CreateFailed,  // the file could not be created
  WriteFailed,   // writing the file failed; the part written stays
  DataError,     // damaged compressed data or a wrong checksum
  Encrypted,     // password-protected entries are not supported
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
  // The target folder starts as the current folder.
  ZipResult OpenFromMemory(const void* data, std::size_t size);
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
  std::unique_ptr<Impl> impl_;
  std::string target_;
};

// The clean-up of a stored name: drops drive letters, leading separators and
// everything up to a "\..\" (or "\../", "/../", "/..\") until none is left.
std::string CleanEntryName(std::string_view name);

// Splits a name into the folders and the file below the target folder, or
// returns false when the name is absolute, names a drive or has a ".."
// component. "." and empty components are dropped; both "/" and "\" separate.
bool SplitRelativeName(std::string_view name, std::vector<std::string>& folders, std::string& file);

}  // namespace login
