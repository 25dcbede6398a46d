#include "browser/PopupGate.h"

namespace browser {

bool UserGesture::Take(GestureClock::time_point now, GestureClock::duration window) {
  if (!last_ || now < *last_ || now - *last_ > window) return false;
  last_.reset();
  return true;
}

bool PopupGate::MayOpen(UserGesture& gesture, GestureClock::time_point now) {
  // A full house keeps the gesture: closing a window and clicking again works.
  if (open_ >= kMaxOpen) return false;
  return gesture.Take(now, kGestureWindow);
}

}  // namespace browser
