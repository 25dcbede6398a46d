/*
 * Tests the INI layer in two parts. First, ini::Lookup and ini::Assign on raw text. Second, the
 * Settings functions that read and write the settings file under the test home. Lookup rules, the
 * value length cap and edits that keep every other byte are checked on strings. File creation, the
 * preserved mode, links, flag parsing and a byte order mark are checked against real files.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "core/IniFile.h"
#include "core/Paths.h"
#include "core/Settings.h"
#include "core/Text.h"
#include "core/tests/AppTestHome.h"
#include "tests/support/DefaultSettings.h"

using namespace app;
namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {
// The shared default settings text. Assign is expected to add new keys at the end of its [Setting]
// section.
const std::string& kDefault = testing_support::kDefaultSettings;
}

// Section and key names match case-insensitively and are trimmed, and so are values. A value
// inside matching quotes loses the quotes, while an unmatched quote is kept. A line without "="
// holds no key, and the first of two equal keys wins. Only the first section of a name is
// searched, and a bare LF also ends a line.
TEST(IniFile, LookupRules) {
  const std::string text =
      "; comment\r\n"
      "[Setting]\r\n"
      "  screentoggle =  F9  \r\n"
      "quoted=\"  spaced  \"\r\n"
      "single='x'\r\n"
      "halfquote=\"abc\r\n"
      "empty=\r\n"
      "noequals\r\n"
      "dup=first\r\n"
      "dup=second\n"  // a bare LF line end
      "[ other ]\r\n"
      "key=other\r\n"
      "[setting]\r\n"
      "late=ignored, only the first section counts\r\n";
  struct {
    const char* section;
    const char* key;
    std::optional<std::string> value;
  } rows[] = {
      {"Setting", "screentoggle", "F9"},
      {"SETTING", "ScreenToggle", "F9"},
      {"setting", "quoted", "  spaced  "},
      {"Setting", "single", "x"},
      {"Setting", "halfquote", "\"abc"},
      {"Setting", "empty", ""},
      {"Setting", "noequals", std::nullopt},
      {"Setting", "dup", "first"},
      {"other", "key", "other"},
      {"Setting", "late", std::nullopt},
      {"Setting", "missing", std::nullopt},
      {"Missing", "dup", std::nullopt},
  };
  for (const auto& r : rows)
    EXPECT_EQ(ini::Lookup(text, r.section, r.key), r.value) << r.section << "/" << r.key;
  // Empty text gives no value rather than an empty string.
  EXPECT_EQ(ini::Lookup("", "Setting", "x"), std::nullopt);
}

// The cap counts characters, not bytes. 300 three-byte characters become 259 × 3 = 777 bytes, and
// CutToChars never splits a multi-byte character.
TEST(IniFile, ValuesAreCutAt259CharactersNeverInsideACharacter) {
  const std::string ascii(300, 'k');
  EXPECT_EQ(ini::Lookup("[S]\r\nk=" + ascii + "\r\n", "S", "k")->size(), 259u);
  std::string wide;
  for (int i = 0; i < 300; ++i) wide += "键";
  const auto cut = *ini::Lookup("[S]\r\nk=" + wide + "\r\n", "S", "k");
  EXPECT_EQ(cut.size(), 259u * 3);
  EXPECT_EQ(CutToChars("ab键", 2), "ab");
}

// Assign replaces the first matching key in place, written as "key=value" in the given case, while
// the section header keeps its own case. A new key goes after the section's last non-blank line. A
// missing section is added at the end, and other bytes, even invalid UTF-8, stay as they were.
TEST(IniFile, AssignKeepsEveryOtherLine) {
  struct {
    const char* name;
    std::string before;
    std::string after;
  } rows[] = {
      {"append to section", kDefault, kDefault + "start=1001\r\n"},
      {"replace in place", "[Setting]\r\nstart=7\r\nx=1\r\n", "[Setting]\r\nstart=1001\r\nx=1\r\n"},
      {"other case", "[setting]\r\n START = 7 \r\n", "[setting]\r\nstart=1001\r\n"},
      {"new file", "", "[Setting]\r\nstart=1001\r\n"},
      {"new section", "[Info]\r\na=1", "[Info]\r\na=1\r\n[Setting]\r\nstart=1001\r\n"},
      {"no final line end", "[Setting]\r\na=1", "[Setting]\r\na=1\r\nstart=1001\r\n"},
      {"bare CR at the end", "[Setting]\r", "[Setting]\r\r\nstart=1001\r\n"},
      {"before next section and blank lines",
       "[Setting]\r\na=1\r\n\r\n[Info]\r\n\xE4\xBD\xA0 odd bytes\xFF\n",
       "[Setting]\r\na=1\r\nstart=1001\r\n\r\n[Info]\r\n\xE4\xBD\xA0 odd bytes\xFF\n"},
  };
  // An unterminated last line gets CRLF first. A lone CR is not a line end, so "[Setting]\r" gains
  // "\r\n" after it.
  for (const auto& r : rows) EXPECT_EQ(ini::Assign(r.before, "Setting", "start", "1001"), r.after) << r.name;
  // Line breaks are removed from the value, so it cannot start a new line of its own.
  EXPECT_EQ(ini::Assign("", "S", "k", "a\r\nevil=1"), "[S]\r\nk=aevil=1\r\n") << "no injected lines";
  // Names a read would take for something else are never written: each
  // write would otherwise add one more line.
  for (const auto& [section, key] : std::vector<std::pair<std::string, std::string>>{
           {"S", "a=b"}, {"S", " [k"}, {"S]", "k"}, {" S", "k"}, {"S", "k\r\nx"}, {"S\n", "k"}})
    EXPECT_EQ(ini::Assign(kDefault, section, key, "1"), kDefault) << section << "/" << key;
}

// Starts with no res folder. The read gives the caller's default, and the write reports false
// without creating the folder.
TEST(Settings, ReadAndWriteTheSettingsFile) {
  AppHome();
  const fs::path res = (AppHome().data() / "Vex/mrln") / "res";
  fs::remove_all(res);
  EXPECT_EQ(SettingsFilePath(), (AppHome().data() / "Vex/mrln/res//systemset.ini").string());
  EXPECT_EQ(ReadSetting("Setting", "screentoggle", "0"), "0") << "missing file gives the default";
  EXPECT_FALSE(WriteSetting("Setting", "start", "1001")) << "no res folder: nothing written";

  WriteFile(res / "systemset.ini", kDefault);
  ::chmod((res / "systemset.ini").c_str(), 0600);
  EXPECT_EQ(ReadSetting("Setting", "screentoggle", "0"), "F10");
  EXPECT_EQ(ReadSetting("setting", "FULLSCREEN", "0"), "F11");
  EXPECT_EQ(ReadSetting("Setting", "start", "-1"), "-1");
  ASSERT_TRUE(WriteSetting("Setting", "start", "1001"));
  EXPECT_EQ(ReadFile(res / "systemset.ini"), kDefault + "start=1001\r\n");
  EXPECT_EQ(ReadSetting("Setting", "start", "-1"), "1001");
  EXPECT_EQ(fs::status(res / "systemset.ini").permissions() & fs::perms::all, fs::perms(0600)) << "mode kept";

  // An edit by hand between two calls is seen by the next read.
  WriteFile(res / "systemset.ini", "[Setting]\r\nscreentoggle=" + std::string(300, 'x') + "\r\n");
  // No reads are cached: a hand edit is seen at once, and 300 characters read back as 259.
  EXPECT_EQ(ReadSetting("Setting", "screentoggle", "0"), std::string(259, 'x'));

  // No temporary files are left behind.
  int entries = 0;
  // The res folder must hold only the settings file after the save.
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(res)) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(Settings, SwitchesAreOnForALeadingNumberOtherThanZero) {
  const struct {
    const char* value;
    bool on;
  } rows[] = {
      {"1", true},   {"0", false}, {"", false},    {"2", true},    {" 1", true},  {"01", true},
      {"00", false}, {"-1", true}, {"1abc", true}, {"yes", false}, {"on", false}, {"+0", false},
  };
  // Leading spaces and a sign are allowed, then the leading digits decide. "01" and "1abc" are on,
  // while "00", "+0" and words are off.
  for (const auto& r : rows) EXPECT_EQ(ParseSettingFlag(r.value), r.on) << "\"" << r.value << "\"";

  AppHome();
  const fs::path res = (AppHome().data() / "Vex/mrln") / "res";
  WriteFile(res / "systemset.ini", "[Setting]\r\nsoundoff=1\r\n");
  EXPECT_TRUE(ReadSettingFlag("Setting", "soundoff"));
  EXPECT_FALSE(ReadSettingFlag("Setting", "autostart")) << "missing: the default";
  // The third argument is the default returned when the key is missing; without it the default is
  // false.
  EXPECT_TRUE(ReadSettingFlag("Info", "rem", true)) << "missing: the default";
}

// The write follows a chain of links, the relative one resolved from its own folder. It rewrites
// the final target, and both links stay links.
TEST(Settings, ALinkedSettingsFileIsWrittenThroughToItsTarget) {
  AppHome();
  const fs::path res = (AppHome().data() / "Vex/mrln") / "res";
  fs::remove_all(res);
  fs::create_directories(res);
  const fs::path dotfiles = (AppHome().data() / "Vex/mrln") / "dotfiles";
  fs::create_directories(dotfiles / "deep");
  WriteFile(dotfiles / "deep" / "systemset.ini", kDefault);
  // A chain of two links, the second one relative.
  fs::create_symlink("deep/systemset.ini", dotfiles / "current.ini");
  fs::create_symlink(dotfiles / "current.ini", res / "systemset.ini");

  ASSERT_TRUE(WriteSetting("Setting", "start", "1001"));
  EXPECT_TRUE(fs::is_symlink(res / "systemset.ini")) << "the link stays a link";
  EXPECT_TRUE(fs::is_symlink(dotfiles / "current.ini"));
  EXPECT_EQ(ReadFile(dotfiles / "deep" / "systemset.ini"), kDefault + "start=1001\r\n");
  EXPECT_EQ(ReadSetting("Setting", "start", "-1"), "1001");

  // A link whose target is missing creates the target; a loop writes nothing.
  fs::remove(res / "systemset.ini");
  fs::create_symlink(dotfiles / "new.ini", res / "systemset.ini");
  // A link to a missing file makes WriteSetting create that target with just the new section and
  // key.
  ASSERT_TRUE(WriteSetting("Setting", "start", "7"));
  EXPECT_EQ(ReadFile(dotfiles / "new.ini"), "[Setting]\r\nstart=7\r\n");
  fs::remove(res / "systemset.ini");
  fs::create_symlink(res / "systemset.ini", res / "systemset.ini");
  // A link to itself cannot be resolved: nothing is written, false comes back and the link is left
  // in place.
  EXPECT_FALSE(WriteSetting("Setting", "start", "8"));
  EXPECT_TRUE(fs::is_symlink(res / "systemset.ini"));
}

// The mark is skipped when looking up and kept on writing. Text that holds only the mark gets the
// new section right after it.
TEST(IniFile, AByteOrderMarkIsReadPastAndKept) {
  const std::string bom = "\xEF\xBB\xBF";
  const std::string text = bom + "[Setting]\r\nscreentoggle=F9\r\n";
  EXPECT_EQ(ini::Lookup(text, "Setting", "screentoggle"), "F9");
  EXPECT_EQ(ini::Assign(text, "Setting", "start", "1001"), text + "start=1001\r\n");
  EXPECT_EQ(ini::Assign(bom, "Setting", "k", "v"), bom + "[Setting]\r\nk=v\r\n");
  // Only a mark at the very start is one; elsewhere the bytes belong to a name.
  EXPECT_EQ(ini::Lookup("\r\n" + text, "Setting", "screentoggle"), std::nullopt);
}
