#pragma once
// Knowing that input has been handled without a fixed pause. The X server
// sends each client its events in order, so after an action (a click, a key,
// a window request) this process sends a client message through the server to
// a window of its own and runs the main loop until it comes back: by then
// every event the action caused here was dispatched before it. What the
// handlers of those events queued to the main loop (posted messages, idles)
// runs before XRoundTrip returns, too.
//
// Every GUI test links XSentinel.cpp, which makes XClick and XDrag of
// XInput.h end with such a round trip.
#include "tests/support/MainLoop.h"

namespace testing_support {

// True once the sentinel came back (at once when this process has no X
// display open: then nothing of its own can be waiting for input).
bool XRoundTrip(int timeoutMs = kWaitMs);

}  // namespace testing_support
