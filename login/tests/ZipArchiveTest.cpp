// The extraction layer over minizip: names, attributes, times, data, and
// above all that no stored name can write outside the target folder.
#include "login/ZipArchive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <random>

#include "core/Resources.h"
#include "login/tests/ZipBuilder.h"
#include "tests/support/TempHome.h"

namespace fs = std::filesystem;
using login::ZipArchive;
using login::ZipEntryInfo;
using login::ZipResult;
using login_test::BuildZip;
using login_test::Entry;
using login_test::ZipEntryPlan;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

// Stored DOS times are local time; a fixed zone makes them predictable.
class ZipTest : public ::testing::Test {
 protected:
  // TZ must be followed by tzset before the C library's local-time conversions see it, so every
  // DOS time the archive code reads is taken at the same offset and the expected UTC values hold
  // on any machine. The target sits one level inside a fresh temporary folder, so a name that
  // climbs one step out lands in `outer`, where FilesOutsideTarget can see it and TearDown removes
  // it.
  void SetUp() override {
    ::setenv("TZ", "CST-8", 1);  // UTC+8, no daylight saving
    ::tzset();
    // mkdtemp overwrites the six X characters in place, which is why the writable buffer of `tmpl`
    // is passed and its return value becomes `outer`.
    std::string tmpl = (fs::temp_directory_path() / "mrln-zip-XXXXXX").string();
    outer = ::mkdtemp(tmpl.data());
    target = outer / "target";
    fs::create_directories(target);
  }
  // Removing `outer` also removes the target and anything that escaped into `outer`, so each test
  // starts from empty folders.
  void TearDown() override { fs::remove_all(outer); }

  // Every regular file or link below `outer` that is not below `target`.
  std::vector<fs::path> FilesOutsideTarget() const {
    std::vector<fs::path> out;
    for (auto it = fs::recursive_directory_iterator(outer); it != fs::recursive_directory_iterator(); ++it) {
      // fs::relative resolves links in both paths before comparing them. An entry counts as inside
      // only when its relative path is non-empty and does not start with "..": outer/target/a/b
      // gives "a/b" and is inside, while outer/up1 gives "../up1" and is reported.
      const auto rel = fs::relative(it->path(), target);
      const bool inside = !rel.empty() && *rel.begin() != "..";
      if (!inside && !it->is_directory() && !fs::equivalent(it->path(), target)) out.push_back(it->path());
      // A link to a folder is never walked into; whatever it points at is met under its own path
      // below `outer`, if it is there at all.
      if (it->is_symlink()) it.disable_recursion_pending();
    }
    return out;
  }

  fs::path outer, target;
};

// timegm reads the fields as UTC, unlike mktime, which would apply the +8 zone from SetUp. So an
// hour of 3 with 28:40 is the instant that a stored local time of 11:28:40 means.
std::int64_t Utc(int y, int mo, int d, int h, int mi, int s) {
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  t.tm_sec = s;
  return static_cast<std::int64_t>(timegm(&t));
}

// A null `cleaned` leaves the reported name unchecked apart from its 259-character cap; a null
// `landsAt` requires ExtractEntry to fail.
struct NameCase {
  const char* stored;
  const char* cleaned;  // what EntryInfo reports
  const char* landsAt;  // path below the target, or nullptr when nothing is written
};

TEST_F(ZipTest, HostileNamesLandInsideTheTargetOrAreRefused) {
  const std::string longFlat(300, 'n');
  std::string nested;
  // 150 components of "d/" and a final "x" make 301 characters, so the cleaned name must be cut;
  // the cut leaves the 130th nested "d" as the file that the entry writes.
  for (int i = 0; i < 150; ++i) nested += "d/";
  nested += "x";
  std::string nestedCut;  // the first 259 characters: "d/" 129 times and "d"
  for (int i = 0; i < 129; ++i) nestedCut += "d/";
  nestedCut += "d";
  std::string climbing;
  // A hundred "../" steps climb far above any real root; the expected answer is a refusal, not a
  // clamp to the root.
  for (int i = 0; i < 100; ++i) climbing += "../";
  climbing += "x";

  // Read as expectations: drive letters, leading slashes and a ".." that cancels the component
  // before it are removed from the reported name. A ".." that would climb above the target stays
  // in the name and makes extraction fail. "." and a lone backslash stay in the name but land as
  // ordinary path parts, and "..." is a plain name.
  const std::vector<NameCase> cases = {
      {"C:\\x", "x", "x"},
      {"C:/dir/x", "dir/x", "dir/x"},
      {"C:\\D:\\x", "x", "x"},
      {"\\lead", "lead", "lead"},
      {"/etc/passwd2", "etc/passwd2", "etc/passwd2"},
      {"//host/share/y", "host/share/y", "host/share/y"},
      {"a\\..\\b1", "b1", "b1"},
      {"a/../b2", "b2", "b2"},
      {"a\\../b3", "b3", "b3"},
      {"a/..\\b4", "b4", "b4"},
      {"a/./b5", "a/./b5", "a/b5"},
      {"sub\\win", "sub\\win", "sub/win"},
      {"\xC3\xA9:x6", "x6", "x6"},  // a drive test counts characters, not bytes
      {"...", "...", "..."},
      {"\xFF"
       "bad.txt",
       "\xEF\xBF\xBD"
       "bad.txt",
       "\xEF\xBF\xBD"
       "bad.txt"},
      {"../up1", "../up1", nullptr},
      {"..\\up2", "..\\up2", nullptr},
      {"a/../../up3", "../up3", nullptr},
      {"x/y/../../up4", "../up4", nullptr},
      {"C:../up5", "../up5", nullptr},
      {"a/b/..", "a/b/..", nullptr},
      {"..", "..", nullptr},
      {longFlat.c_str(), nullptr, nullptr},  // 259 characters: longer than a file name may be
      {nested.c_str(), nestedCut.c_str(), nestedCut.c_str()},
      {climbing.c_str(), nullptr, nullptr},
  };
  // Each entry's data names its index, so the content read back proves which stored name wrote the
  // file.
  std::vector<ZipEntryPlan> plans;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    plans.push_back(Entry(cases[i].stored, "entry " + std::to_string(i)));
  }
  const std::string bytes = BuildZip(plans);
  ZipArchive zip;
  ASSERT_EQ(zip.OpenFromMemory(bytes.data(), bytes.size()), ZipResult::Ok);
  // Without this, entries would go to the working directory, the default that
  // ErrorsForBadArchivesAndIndexes checks.
  zip.SetTargetFolder(target.string());
  ASSERT_EQ(zip.EntryCount(), static_cast<int>(cases.size()));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(std::string("stored name: ") + cases[i].stored);
    ZipEntryInfo info;
    ASSERT_EQ(zip.EntryInfo(static_cast<int>(i), info), ZipResult::Ok);
    if (cases[i].cleaned) {
      EXPECT_EQ(info.name, cases[i].cleaned);
    }
    // g_utf8_strlen counts characters, so the cap is in characters rather than bytes; -1 means the
    // string ends at its NUL.
    EXPECT_LE(g_utf8_strlen(info.name.c_str(), -1), 259);
    // The cleaned name from EntryInfo is passed back, so for the cases whose cleaned name still
    // holds "..", ExtractEntry's own check must refuse them.
    const ZipResult rc = zip.ExtractEntry(static_cast<int>(i), info.name);
    if (cases[i].landsAt) {
      EXPECT_EQ(rc, ZipResult::Ok);
      EXPECT_EQ(ReadFile(target / cases[i].landsAt), "entry " + std::to_string(i));
    } else {
      EXPECT_NE(rc, ZipResult::Ok);
    }
  }
  // Refused entries count too: no entry may have created anything outside the target.
  EXPECT_TRUE(FilesOutsideTarget().empty());
  // outer/up1 is where "../up1" would land if it were written one level above the target.
  EXPECT_FALSE(fs::exists(outer / "up1"));
  EXPECT_FALSE(fs::exists(outer / "x"));
}

// Names handed straight to ExtractEntry bypass EntryInfo's cleaning, so they must be refused
// there, with UnsafeName rather than just any failure.
TEST_F(ZipTest, AbsoluteAndDriveNamesGivenToExtractAreRefused) {
  const std::string bytes = BuildZip({Entry("f", "data")});
  ZipArchive zip;
  ASSERT_EQ(zip.OpenFromMemory(bytes.data(), bytes.size()), ZipResult::Ok);
  zip.SetTargetFolder(target.string());
  for (const std::string& name : {(outer / "abs").string(), std::string("C:\\abs"), std::string("\\abs"),
                                  std::string("dir/../../abs"), std::string("..\0x/abs", 9)}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(zip.ExtractEntry(0, name), ZipResult::UnsafeName);
  }
  EXPECT_TRUE(FilesOutsideTarget().empty());
  // A refused name must not leave even empty parent folders behind.
  EXPECT_TRUE(fs::is_empty(target));
}

TEST_F(ZipTest, SymbolicLinksBelowTheTargetAreNotFollowed) {
  fs::create_directories(outer / "elsewhere");
  WriteFile(outer / "elsewhere" / "victim", "untouched");
  // The links are planted before extraction; each entry's path runs through one of them, so
  // writing it would change or create a file in `elsewhere`.
  fs::create_directory_symlink(outer / "elsewhere", target / "linkdir");
  fs::create_symlink(outer / "elsewhere" / "victim", target / "linkfile");
  const std::string bytes = BuildZip({Entry("linkdir/victim", "evil"), Entry("linkdir/new", "evil"),
                                      Entry("linkfile", "evil"), Entry("linkdir/", "").External(0x10)});
  ZipArchive zip;
  ASSERT_EQ(zip.OpenFromMemory(bytes.data(), bytes.size()), ZipResult::Ok);
  zip.SetTargetFolder(target.string());
  for (int i = 0; i < zip.EntryCount(); ++i) {
    ZipEntryInfo info;
    ASSERT_EQ(zip.EntryInfo(i, info), ZipResult::Ok);
    EXPECT_EQ(zip.ExtractEntry(i, info.name), ZipResult::UnsafeName) << info.name;
  }
  EXPECT_EQ(ReadFile(outer / "elsewhere" / "victim"), "untouched");
  EXPECT_FALSE(fs::exists(outer / "elsewhere" / "new"));
  // linkfile must still be a link, so extraction did not replace it with a regular file either.
  EXPECT_TRUE(fs::is_symlink(target / "linkfile"));
}

TEST_F(ZipTest, AttributesFollowTheHostSystem) {
  struct Case {
    std::uint8_t host;
    std::uint32_t external;
    std::uint32_t attributes;
  };
  // With a DOS-type host, the low byte maps bit for bit: 0x23 gives read-only, hidden and archive.
  // With host 3, the expectations read the upper 16 bits as a Unix mode: 0100444 has no owner
  // write bit and so is read-only, 0040755 is a folder, and each Unix entry also gets the archive
  // attribute. 0x10 alone leaves a mode of 0, hence read-only and not a folder.
  const std::vector<Case> cases = {
      {0, 0x23, login::kZipReadOnly | login::kZipHidden | login::kZipArchive},
      {0, 0x10, login::kZipFolder},
      {11, 0x04, login::kZipSystem},  // NTFS counts as a DOS-type host
      {14, 0x01, login::kZipReadOnly},
      {3, 0100644u << 16, login::kZipArchive},
      {3, 0100444u << 16, login::kZipReadOnly | login::kZipArchive},
      {3, 0040755u << 16, login::kZipFolder | login::kZipArchive},
      {3, 0x10, login::kZipReadOnly | login::kZipArchive},  // DOS bits mean nothing from Unix
  };
  std::vector<ZipEntryPlan> plans;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Every entry holds one byte of data; only its host byte and external attributes differ.
    plans.push_back(Entry("e" + std::to_string(i), "x").Host(cases[i].host).External(cases[i].external));
  }
  const std::string bytes = BuildZip(plans);
  ZipArchive zip;
  ASSERT_EQ(zip.OpenFromMemory(bytes.data(), bytes.size()), ZipResult::Ok);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    ZipEntryInfo info;
    ASSERT_EQ(zip.EntryInfo(static_cast<int>(i), info), ZipResult::Ok);
    EXPECT_EQ(info.attributes, cases[i].attributes) << "case " << i;
  }
}

TEST_F(ZipTest, TimesAreLocalDosTimesUnlessAnExtendedTimestampSaysOtherwise) {
  const std::uint16_t date = login_test::DosDate(2013, 11, 22);
  const std::uint16_t time = login_test::DosTime(11, 28, 40);
  const std::int64_t dos = Utc(2013, 11, 22, 3, 28, 40);  // 11:28:40 at UTC+8
  // All five share one DOS time, so any field the extended block does not supply falls back to
  // `dos`. In "all", flag value 7 announces modification, access and creation times in that order,
  // matching the first row of `want`. In "modonly", a four-byte block with an empty body comes
  // first and must be skipped by its length.
  const std::string bytes = BuildZip({
      Entry("plain", "p").At(date, time),
      Entry("all", "a").At(date, time).Extra(login_test::UtExtra(7, {1000000000, 1100000000, 1200000000})),
      // after a block of another kind
      Entry("modonly", "m")
          .At(date, time)
          .Extra(std::string("\x01\x00\x00\x00", 4) + login_test::UtExtra(1, {1300000000})),
      // as in a central directory: the flags announce three times, one follows
      Entry("short", "s").At(date, time).Extra(login_test::UtExtra(7, {1400000000})),
      Entry("ro", "r").At(date, time).External(0x21),
  });
  ZipArchive zip;
  ASSERT_EQ(zip.OpenFromMemory(bytes.data(), bytes.size()), ZipResult::Ok);
  zip.SetTargetFolder(target.string());
  struct Want {
    std::int64_t m, a, c;
  };
  // Creation time has no stat field, so only EntryInfo checks it; modification and access times
  // are checked both in EntryInfo and on the written file.
  const Want want[] = {{dos, dos, dos},
                       {1000000000, 1100000000, 1200000000},
                       {1300000000, dos, dos},
                       {1400000000, dos, dos},
                       {dos, dos, dos}};
  for (int i = 0; i < zip.EntryCount(); ++i) {
    ZipEntryInfo info;
    ASSERT_EQ(zip.EntryInfo(i, info), ZipResult::Ok);
    SCOPED_TRACE(info.name);
    EXPECT_EQ(info.modificationTime, want[i].m);
    EXPECT_EQ(info.accessTime, want[i].a);
    EXPECT_EQ(info.creationTime, want[i].c);
    ASSERT_EQ(zip.ExtractEntry(i, info.name), ZipResult::Ok);
    struct stat st {};
    ASSERT_EQ(::stat((target / info.name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, want[i].m);
    EXPECT_EQ(st.st_atim.tv_sec, want[i].a);
  }
  struct stat st {};
  ASSERT_EQ(::stat((target / "ro").c_str(), &st), 0);
  // The "ro" entry's 0x21 adds the read-only bit to the default 0x20, so the file's write bits are
  // cleared; "plain" keeps the default and gets 0644.
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  ASSERT_EQ(::stat((target / "plain").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(ZipTest, DataRoundTripsAndDamageIsReported) {
  // A fixed seed gives the same data on every run; bytes limited to 0..6 compress well without
  // collapsing to a few bytes.
  std::mt19937 rng(5);
  std::string big(200000, '\0');
  for (auto& c : big) c = static_cast<char>(rng() % 7);  // compressible, many chunks
  const std::string bytes = BuildZip({
      Entry("big.bin", big),
      Entry("stored.txt", "not compressed").Stored(),
      Entry("folder/inner/", "").External(0x10),
      Entry("deep/er/file", "parents made"),
      Entry("broken", big).BreakData(),
      Entry("badcrc", "checksum").BreakCrc(),
      Entry("locked", "secret").Flags(1),
      Entry("endsinslash/", "no folder flag"),
  });
  ZipArchive zip;
  ASSERT_EQ(zip.OpenFromMemory(bytes.data(), bytes.size()), ZipResult::Ok);
  // A trailing separator on the target must not double up when entry names are appended.
  zip.SetTargetFolder(target.string() + "/");
  // One result per entry in order: the flipped stream and the wrong checksum both give DataError,
  // flag bit 0 gives Encrypted, and a name ending in a slash without the folder attribute cannot
  // be created as a file.
  const ZipResult want[] = {ZipResult::Ok,        ZipResult::Ok,          ZipResult::Ok,
                            ZipResult::Ok,        ZipResult::DataError,   ZipResult::DataError,
                            ZipResult::Encrypted, ZipResult::CreateFailed};
  // Written before the loop, so the failed "badcrc" entry has an existing file to replace; the
  // check after the loop expects that file unchanged.
  WriteFile(target / "badcrc", "the old file");
  for (int i = 0; i < zip.EntryCount(); ++i) {
    ZipEntryInfo info;
    ASSERT_EQ(zip.EntryInfo(i, info), ZipResult::Ok);
    EXPECT_EQ(zip.ExtractEntry(i, info.name), want[i]) << info.name;
  }
  EXPECT_EQ(ReadFile(target / "big.bin"), big);
  EXPECT_EQ(ReadFile(target / "stored.txt"), "not compressed");
  EXPECT_TRUE(fs::is_directory(target / "folder" / "inner"));
  EXPECT_EQ(ReadFile(target / "deep" / "er" / "file"), "parents made");
  EXPECT_FALSE(fs::exists(target / "broken")) << "nothing of a damaged entry stays";
  EXPECT_EQ(ReadFile(target / "badcrc"), "the old file") << "a failed entry keeps the file it would replace";
  EXPECT_FALSE(fs::exists(target / "locked"));
  // Close succeeds once; the second call finds nothing open.
  EXPECT_EQ(zip.Close(), ZipResult::Ok);
  EXPECT_EQ(zip.Close(), ZipResult::NotOpen);
}

TEST_F(ZipTest, ErrorsForBadArchivesAndIndexes) {
  ZipArchive zip;
  ZipEntryInfo info;
  // Before any successful open, calls report NotOpen.
  EXPECT_EQ(zip.EntryInfo(0, info), ZipResult::NotOpen);
  const std::string junk(100, 'j');
  EXPECT_EQ(zip.OpenFromMemory(junk.data(), junk.size()), ZipResult::BadArchive);
  const std::string good = BuildZip({Entry("a", "a")});
  // The builder's end record, with no comment, is 22 bytes, so cutting 30 removes it and the last
  // 8 bytes of the central directory.
  EXPECT_EQ(zip.OpenFromMemory(good.data(), good.size() - 30), ZipResult::BadArchive);  // no end record
  ASSERT_EQ(zip.OpenFromMemory(good.data(), good.size()), ZipResult::Ok);
  // After opening, the target defaults to the working directory with a trailing separator.
  EXPECT_EQ(zip.TargetFolder(), fs::current_path().string() + "/");
  // With one entry, 1 is the first index past the end; -1 checks the lower bound.
  EXPECT_EQ(zip.EntryInfo(1, info), ZipResult::BadIndex);
  EXPECT_EQ(zip.EntryInfo(-1, info), ZipResult::BadIndex);
  EXPECT_EQ(zip.ExtractEntry(5, "a"), ZipResult::BadIndex);
}

// Every single-byte change and every truncation of a small archive: no crash
// (the sanitizer build watches memory) and nothing written outside the target.
TEST_F(ZipTest, DamagedArchivesNeverCrashOrEscape) {
  // One entry has a folder part in its name and 3000 bytes of data; the other carries an extended
  // timestamp, so damage also reaches the extra-field parser.
  const std::string good = BuildZip({Entry("a/b.txt", std::string(3000, 'b')),
                                     Entry("c.txt", "c").Extra(login_test::UtExtra(7, {1, 2, 3}))});
  // Results are ignored: only a crash or a file outside the target fails this test.
  auto tryAll = [&](const std::string& bytes) {
    ZipArchive zip;
    // An archive that fails to open has nothing to extract and is skipped.
    if (zip.OpenFromMemory(bytes.data(), bytes.size()) != ZipResult::Ok) return;
    zip.SetTargetFolder(target.string());
    for (int i = 0; i < zip.EntryCount(); ++i) {
      ZipEntryInfo info;
      if (zip.EntryInfo(i, info) == ZipResult::Ok) zip.ExtractEntry(i, info.name);
    }
  };
  // For each position there are three single-byte changes (all bits, the top bit, the low bit)
  // plus the prefix that ends before it; at 0 that prefix is empty, and the full archive is never
  // tried as a prefix.
  for (std::size_t at = 0; at < good.size(); ++at) {
    for (const unsigned char flip : {0xFF, 0x80, 0x01}) {
      std::string bad = good;
      bad[at] = static_cast<char>(bad[at] ^ flip);
      tryAll(bad);
    }
    tryAll(good.substr(0, at));
  }
  EXPECT_TRUE(FilesOutsideTarget().empty());
}

// The archive compiled into the launcher.
TEST_F(ZipTest, EmbeddedDefaultFiles) {
  // The expected times are given in UTC and match the stored local times at the +8 zone from
  // SetUp.
  const auto archive = platform::LoadResource("zip", 269);
  ASSERT_FALSE(archive.empty());
  ZipArchive zip;
  ASSERT_EQ(zip.OpenFromMemory(archive.data(), archive.size()), ZipResult::Ok);
  ASSERT_EQ(zip.EntryCount(), 2);
  struct Want {
    const char* name;
    std::uint64_t size;
    std::int64_t time;
  };
  const Want want[] = {{"systemset.ini", 137, Utc(2013, 11, 27, 1, 52, 6)},
                       {"uninstall.ico", 1150, Utc(2013, 11, 22, 3, 28, 40)}};
  for (int i = 0; i < 2; ++i) {
    ZipEntryInfo info;
    ASSERT_EQ(zip.EntryInfo(i, info), ZipResult::Ok);
    EXPECT_EQ(info.name, want[i].name);
    EXPECT_EQ(info.uncompressedSize, want[i].size);
    // A smaller compressed size shows that both entries are deflated rather than stored.
    EXPECT_LT(info.compressedSize, info.uncompressedSize);  // deflated
    EXPECT_EQ(info.attributes, login::kZipArchive);
    EXPECT_EQ(info.modificationTime, want[i].time);
  }
}

}  // namespace

// Archives built to hurt: each entry gets a clear answer, nothing lands
// outside the target, no link is followed and no half-written file stays.
TEST_F(ZipTest, HostileArchivesGetAClearAnswerAndLeaveNothingBehind) {
  // A link below the target points to a folder outside it, so "link/through.txt" would write into
  // `victim` if the link were followed.
  fs::create_directories(outer / "victim");
  fs::create_symlink(outer / "victim", target / "link");
  // 20u << 20 is 20971520 bytes of zeros. The archive stays small while its declared output is
  // large, and under the default limits it must be refused as TooLarge.
  const std::string zeros(20u << 20, '\0');  // deflates about 1:1000
  // Methods 12 and 14 are declared over bytes kept as given, and host 3 with mode 0120777 marks a
  // Unix symbolic link. "central.txt" and "../evil.txt" both have 11 characters, so the data
  // starts where the directory's name length puts it. "other.txt" (9) against "../../escape.txt"
  // (16) puts the data 7 bytes later, hence DataError.
  const std::string bytes = BuildZip({
      Entry("bzip2.txt", "BZh91AY&SY garbage").Method(12),
      Entry("lzma.txt", "garbage").Method(14),
      Entry("symlink", "/etc/passwd").Host(3).External(0120777u << 16),
      Entry("link/through.txt", "via a planted link"),
      Entry("bomb.bin", zeros),
      Entry("dup.txt", "first"),
      Entry("dup.txt", "second"),
      Entry("", "no name"),
      Entry(std::string(65535, 'L'), "long name"),
      Entry("central.txt", "directory name wins").LocalName("../evil.txt"),
      Entry("other.txt", "names of two lengths").LocalName("../../escape.txt"),
      Entry("/abs/olute.txt", "absolute"),
      Entry("..\\..\\back.txt", "backslashes"),
  });
  struct Want {
    const char* name;
    ZipResult result;
  };
  // A null name skips the name check for the 65535-character entry, which only has to fail with
  // CreateFailed.
  const Want want[] = {
      {"bzip2.txt", ZipResult::Unsupported},
      {"lzma.txt", ZipResult::Unsupported},
      {"symlink", ZipResult::Unsupported},
      {"link/through.txt", ZipResult::UnsafeName},
      {"bomb.bin", ZipResult::TooLarge},
      {"dup.txt", ZipResult::Ok},
      {"dup.txt", ZipResult::Ok},
      {"", ZipResult::UnsafeName},
      {nullptr, ZipResult::CreateFailed},
      {"central.txt", ZipResult::Ok},
      {"other.txt", ZipResult::DataError},
      {"abs/olute.txt", ZipResult::Ok},
      {"back.txt", ZipResult::Ok},
  };
  ZipArchive zip;
  ASSERT_EQ(zip.OpenFromMemory(bytes.data(), bytes.size()), ZipResult::Ok);
  zip.SetTargetFolder(target.string());
  ASSERT_EQ(zip.EntryCount(), static_cast<int>(std::size(want)));
  for (int i = 0; i < zip.EntryCount(); ++i) {
    ZipEntryInfo info;
    ASSERT_EQ(zip.EntryInfo(i, info), ZipResult::Ok);
    if (want[i].name) {
      EXPECT_EQ(info.name, want[i].name) << i;
    }
    EXPECT_EQ(zip.ExtractEntry(i, info.name), want[i].result) << i << " " << info.name;
  }
  // Both "dup.txt" entries succeed, and the later one decides the content.
  EXPECT_EQ(ReadFile(target / "dup.txt"), "second") << "a later entry of the same name replaces it";
  EXPECT_EQ(ReadFile(target / "central.txt"), "directory name wins");
  EXPECT_EQ(ReadFile(target / "abs" / "olute.txt"), "absolute");
  EXPECT_TRUE(FilesOutsideTarget().empty());
  EXPECT_TRUE(fs::is_empty(outer / "victim"));
  // symlink_status does not follow links, so a link left behind by the "symlink" entry counts as
  // existing even if it dangles.
  for (const char* gone : {"bzip2.txt", "lzma.txt", "symlink", "bomb.bin", "other.txt"})
    EXPECT_FALSE(fs::exists(fs::symlink_status(target / gone))) << gone;
  // No temporary file with ".part-" in its name may remain after failed or refused entries;
  // directory_options::none keeps the walk out of `link`.
  for (const auto& e : fs::recursive_directory_iterator(target, fs::directory_options::none))
    EXPECT_EQ(e.path().filename().string().find(".part-"), std::string::npos) << e.path();
}

TEST_F(ZipTest, CapsOnEntriesAndTotalSize) {
  std::vector<ZipEntryPlan> many;
  for (int i = 0; i < 6; ++i) many.push_back(Entry("f" + std::to_string(i), std::string(1000, 'x')));
  const std::string bytes = BuildZip(many);
  ZipArchive zip;
  login::ZipLimits tight;
  tight.maxEntries = 5;
  // Six entries against a cap of five fail at open.
  EXPECT_EQ(zip.OpenFromMemory(bytes.data(), bytes.size(), tight), ZipResult::TooLarge);
  // A failed open leaves the archive closed, so EntryCount reports 0.
  EXPECT_EQ(zip.EntryCount(), 0) << "nothing is open";

  tight.maxEntries = 6;
  // With 1000-byte entries and a total cap of 2500, two extractions reach 2000 bytes; a third
  // would reach 3000, so it and the fourth get TooLarge.
  tight.maxTotalBytes = 2500;
  ASSERT_EQ(zip.OpenFromMemory(bytes.data(), bytes.size(), tight), ZipResult::Ok);
  zip.SetTargetFolder(target.string());
  const ZipResult want[] = {ZipResult::Ok, ZipResult::Ok, ZipResult::TooLarge, ZipResult::TooLarge};
  // Names are passed directly, with no EntryInfo call before ExtractEntry.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(zip.ExtractEntry(i, "f" + std::to_string(i)), want[i]) << i;
  // The refused third entry writes nothing.
  EXPECT_FALSE(fs::exists(target / "f2"));
}
