#pragma once
// The layer shell's generated client header. The protocol names an argument "namespace", a
// word C++ keeps for itself: it is renamed for the header's declarations alone.
#include <wayland-client.h>

#define namespace namespace_
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace
