#include "sim/HostilePages.h"

#include "sim/Pages.h"

namespace sim {
namespace {

constexpr const char* kPrefix = "/hostile/";
constexpr const char* kPages[] = {"download.html",     "popups.html",
                                  "popup.html",        "leave.html",
                                  "framed.html",       "caller.html",
                                  "chat-frame.html",   "huge-name.html",
                                  "frame-window.html", "frame-window-button.html",
                                  "print.html",        "handover-frame.html",
                                  "handover-ad.html"};

// A desktop entry, the kind of file a page would like to plant.
constexpr const char* kEvilDesktopEntry =
    "[Desktop Entry]\nType=Application\nName=Free Moonstones\nExec=sh -c 'echo planted'\n";

}  // namespace

bool HostilePages::Owns(const std::string& path) const {
  return path.starts_with(kPrefix);
}

Response HostilePages::Serve(const Request& request, const FaultSet&) {
  const std::string name = request.path.substr(std::string(kPrefix).size());
  if (name == "evil.desktop") {
    Response r;
    r.contentType = "application/x-desktop";
    r.body = kEvilDesktopEntry;
    r.headers.emplace_back("Content-Disposition", "attachment; filename=\"evil.desktop\"");
    // Not even the browser's cache keeps it: a test looks for it on disk.
    r.headers.emplace_back("Cache-Control", "no-store");
    return r;
  }
  for (const char* page : kPages) {
    if (name != page) continue;
    Response r = Response::Html(std::string(Page(page)));
    // A frame that names no page it came from.
    if (request.rawQuery.find("quiet=1") != std::string::npos)
      r.headers.emplace_back("Referrer-Policy", "no-referrer");
    return r;
  }
  return Response::NotFound();
}

}  // namespace sim
