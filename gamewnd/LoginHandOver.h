#pragma once
// Runs the login window modally over the (still hidden) main window and
// returns the hand-over address it kept: the game page address carrying
// "play_gamecode", or an empty text when the player closed the login window.
#include <string>

namespace browser {
class BrowserSession;
}
namespace platform {
class Window;
}

namespace gamewnd {

std::string RunLoginWindow(browser::BrowserSession& session, platform::Window* owner);

}  // namespace gamewnd
