#pragma once
// Driver commands of a windowed run, for scripts and tests that act as a
// person would: pointer clicks and touches at window points, keys, window
// resizes, and where things are on the screen.
//
//   click X Y                 left mouse press and release at window point (X, Y)
//   finger down|move|up ID X Y  one touch point, window pixels
//   key NAME [down|up]        a key by its SDL name ("Escape", "Return", "Up", "C"); both when omitted
//   resize W H                the window's size, as if the person dragged it
//   where PATH                the window rectangle of a UI object
//   buttons                   every clickable button with its rectangle, bound operations and
//                             whether a finger at its centre reaches it (not under a panel)
//   texts                     every text on screen with its rectangle and drawn size (px)
//   focus                     the path of the button the keyboard or controller focus is on, or null
//   render                    the last frame's drawing figures

namespace sc {

class Driver;
class SdlWindow;
class Renderer;
class InputRouter;

void registerWindowCommands(Driver& driver, SdlWindow& window, Renderer& renderer, InputRouter& input);

}  // namespace sc
