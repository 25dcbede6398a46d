/*
 * Builds character-based views of the joined arguments and picks a launcher mode from them.
 * Lengths and cuts count UTF-8 code points, not bytes, so a multi-byte character is never split.
 */
#include "core/CommandLine.h"

namespace app {
namespace {

// Every byte not of the form 10xxxxxx starts a code point, so counting these bytes counts
// characters.
bool IsLead(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// Byte offset of the n-th character (code point) of a UTF-8 text, or its size.
size_t OffsetOfChar(const std::string& s, size_t n) {
  size_t chars = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (IsLead(s[i])) {
      if (chars == n) return i;
      ++chars;
    }
  }
  // Asking past the last character gives the text's size, so the substr calls below yield an empty
  // text instead of throwing.
  return s.size();
}

size_t CountChars(const std::string& s) {
  size_t n = 0;
  for (char c : s) n += IsLead(c) ? 1 : 0;
  return n;
}

}  // namespace

CommandLine CommandLine::FromText(const std::string& text) {
  CommandLine cl;
  cl.text = text;
  cl.length = CountChars(text);
  cl.head = text.substr(0, OffsetOfChar(text, 2));
  // Example: "-d x" has length 4, and its tail starts at character 2, giving " x"; a text of one
  // character is its own tail.
  cl.tail = cl.length < 2 ? text : text.substr(OffsetOfChar(text, cl.length - 2));
  // For "-d /opt" the argument is "/opt"; a text of three characters or fewer gives "".
  cl.argument = text.substr(OffsetOfChar(text, 3));
  return cl;
}

CommandLine CommandLine::FromArgv(int argc, char** argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  return FromText(text);
}

Mode ChooseMode(const CommandLine& cl) {
  if (cl.text == "--help") return Mode::Help;
  if (cl.text == "--version") return Mode::Version;
  if (cl.head == "-d") return cl.length == 2 ? Mode::Normal : Mode::FinishUpdate;
  if (cl.tail == "-u") return Mode::UninstallFirstStage;
  if (cl.head == "-u") return Mode::UninstallSecondStage;
  return Mode::Normal;
}

}  // namespace app
