// A mouse click sent to a window through the X server by a connection of its own, as another client
// would send it: quicker than a process (xdotool), for tests that time what follows to the frame.
#pragma once

struct SDL_Window;

namespace testing_support {

// Left button pressed and released at (x, y) in the window; false when there is no X connection.
bool sendXClick(SDL_Window* window, int x, int y);

}  // namespace testing_support
