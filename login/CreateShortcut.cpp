/*
 * Builds freedesktop desktop-entry text and writes it as a shortcut file. ExecLine quotes the
 * target and doubles percent signs so they are not read as field codes, then applies the
 * string-value escapes. DesktopEntryText assembles the Name, Exec and Icon keys.
 * CreateShortcutWithIcon writes that text in one step and makes the file executable;
 * CreateShortcut first picks the icon from a "res" folder beside the target.
 */
#include "login/CreateShortcut.h"

#include <sys/stat.h>

#include "core/FileOps.h"
#include "login/LauncherIcon.h"

namespace login {

std::string EscapeValue(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case ' ':
        // Only a leading blank needs "\s": " a" becomes "\sa", while inner blanks stay as they
        // are.
        out += i == 0 ? "\\s" : " ";
        break;
      default:
        out += c;
    }
  }
  return out;
}

namespace {

// A literal "%" in Exec= is written "%%" so it is not read as a field code.
std::string DoublePercent(const std::string& text) {
  std::string out;
  for (const char c : text) {
    out += c;
    if (c == '%') out += '%';
  }
  return out;
}

std::string QuoteArgument(const std::string& arg) {
  std::string out = "\"";
  for (const char c : arg) {
    // Inside double quotes these four characters keep a special meaning, so each gets a backslash:
    // a"b becomes "a\"b".
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string WithoutExtension(const std::string& name) {
  const auto dot = name.find_last_of('.');
  // A dot at index 0 is kept, so ".hidden" stays whole while "Game.desktop" becomes "Game".
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

std::string ExecLine(const std::string& target, const std::string& arguments) {
  // Quoting comes first and escaping last, so the backslashes added by quoting are escaped again
  // as value text. For example, /opt/a%b becomes "/opt/a%%b".
  std::string line = DoublePercent(QuoteArgument(target));
  if (!arguments.empty()) line += " " + DoublePercent(arguments);
  return EscapeValue(line);
}

bool CreateShortcut(const std::string& target, const std::string& arguments, const std::string& folder,
                    const std::string& name, bool uninstallIcon) {
  const std::string folderOfTarget = platform::FolderOf(target);
  // A target directly in "/" gives "/res" rather than "//res".
  const std::string resFolder = (folderOfTarget == "/" ? "" : folderOfTarget) + "/res";
  return CreateShortcutWithIcon(target, arguments, folder, name,
                                uninstallIcon ? resFolder + "/uninstall.ico" : LauncherIconPath(resFolder));
}

std::string DesktopEntryText(const std::string& name, const std::string& target, const std::string& arguments,
                             const std::string& icon) {
  std::string text = "[Desktop Entry]\n";
  text += "Type=Application\n";
  text += "Name=" + EscapeValue(name) + "\n";
  text += "Exec=" + ExecLine(target, arguments) + "\n";
  if (!icon.empty()) text += "Icon=" + EscapeValue(icon) + "\n";
  text += "Terminal=false\n";
  return text;
}

bool CreateShortcutWithIcon(const std::string& target, const std::string& arguments,
                            const std::string& folder, const std::string& name, const std::string& icon) {
  const std::string text = DesktopEntryText(WithoutExtension(name), target, arguments, icon);
  const std::string path = folder + "/" + name;
  if (platform::WriteFileAtomic(path, text, 0755) != 0) return false;
  // Some desktops run an entry only when it is executable.
  ::chmod(path.c_str(), 0755);
  return true;
}

}  // namespace login
