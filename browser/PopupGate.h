#pragma once
// When a page may open a window of its own: only right after the player
// clicked or pressed a key in its view (within kGestureWindow), one window per
// such gesture, and never more than kMaxOpen windows of pages at once.
//
// Portable rules only: browser/SiteGuard notes the gestures of each view and
// asks the gate when WebKit wants a new window.
#include <chrono>
#include <optional>

namespace browser {

using GestureClock = std::chrono::steady_clock;

// The player's most recent click or key press in one view.
class UserGesture {
 public:
  void Note(GestureClock::time_point when) { last_ = when; }
  // True when a gesture lies no more than `window` before `now` and no window
  // used it yet; the gesture is used up then.
  bool Take(GestureClock::time_point now, GestureClock::duration window);

 private:
  std::optional<GestureClock::time_point> last_;
};

class PopupGate {
 public:
  static constexpr GestureClock::duration kGestureWindow = std::chrono::seconds(1);
  static constexpr int kMaxOpen = 4;

  // Whether the page whose view had `gesture` may open a window now. Uses the
  // gesture up when it may; counts nothing yet (see Opened).
  bool MayOpen(UserGesture& gesture, GestureClock::time_point now);
  // A page's window was made; and one of them went away.
  void Opened() { ++open_; }
  void Closed() {
    if (open_ > 0) --open_;
  }
  int OpenCount() const { return open_; }

 private:
  int open_ = 0;
};

}  // namespace browser
