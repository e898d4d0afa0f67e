#pragma once

namespace quorvels {

// --serve-clipboard: reads a PNG from stdin, takes the CLIPBOARD selection with it, writes one
// byte to stdout once it is the owner (and closes stdout), then serves until another client
// takes the clipboard over or the display goes away. Returns the exit status.
int RunClipboardServerMode();

}  // namespace quorvels
