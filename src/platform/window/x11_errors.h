#pragma once
// The X server's answer to a request about a window that is already gone, made harmless.

namespace trafoc {

// SDL wakes its own wait for events by sending its window an event over a second connection to
// the X server. The server may take that request after it has destroyed the window for the
// first connection (it orders the requests of two connections as it likes), and Xlib's default
// answer to the resulting error ("BadWindow" for "X_SendEvent") ends the program with status
// 1, just as the window closes. Call before SDL starts: from then on that one error is ignored
// and every other goes on to the handler before (Xlib's, or SDL's own). Nothing happens where
// the X library is not installed (a desktop without X11).
void ignoreEventsSentToGoneWindows();

}  // namespace trafoc
