#pragma once
#include "startup/app.h"

namespace quorvels {

// Reads the switch from the argument text and starts the mode it names.
void Main(App& app);

}  // namespace quorvels
