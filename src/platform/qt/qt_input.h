#pragma once
// The toolkit's input events as the models take them, for every widget of ours that passes its
// input to a window's model (the windows' own widgets and the covers beside the saver).
#include <QKeyEvent>
#include <cstdint>

#include "platform/ui/window_system.h"

namespace quorvels::qt {

// Left 1, right 2, middle 4.
int16_t ButtonMask(Qt::MouseButtons buttons);

// A key event to the model behind `sink` (the widget's own pointer, cleared when the window
// goes), by DispatchKeyStroke's rules.
void ForwardKey(InputSink* const& sink, const QKeyEvent& event);

}  // namespace quorvels::qt
