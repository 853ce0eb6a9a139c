#pragma once
// The X server's failures made the window's own: an answer about a window that is already gone
// made harmless, a server that goes away told in one line instead of ending the program, and a
// backlog of events dropped when the program is to end.

#include <string>

namespace trafoc {

// SDL wakes its own wait for events by sending its window an event over a second connection to
// the X server. The server may take that request after it has destroyed the window for the
// first connection (it orders the requests of two connections as it likes), and Xlib's default
// answer to the resulting error ("BadWindow" for "X_SendEvent") ends the program with status
// 1, just as the window closes. Call before SDL starts: from then on that one error is ignored
// and every other goes on to the handler before (Xlib's, or SDL's own). Nothing happens where
// the X library is not installed (a desktop without X11).
void ignoreEventsSentToGoneWindows();

// Watches the connection `display` (an X11 Display of SDL's) for the server going away. Xlib
// would print its own lines and end the program at once, with the dialogue's reports untold;
// from now on it prints nothing, the connection stays closed and displayLost() says so, so that
// the dialogue ends as on an ending signal. Where the X library cannot leave the program
// running (before version 1.7), it tells lostDisplayLine() and ends with status 1.
void watchForLostDisplay(void* display);
bool displayLost();
// "the display :1 went away", for the one line the program tells.
std::string lostDisplayLine();

// Drops every event of `display` that the program has not read yet. SDL reads a backlog of
// thousands of keys in one go, looking through all those still queued for each of them; when
// the program is to end, the keys no longer matter and the look ends at once.
void discardQueuedEvents(void* display);

}  // namespace trafoc
