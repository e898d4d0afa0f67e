/*
 * Translates toolkit mouse and key state into the plain numbers that window models take.
 */
#include "platform/qt/qt_input.h"

#include <optional>

#include "platform/qt/key_codes.h"
#include "platform/ui/key_stroke.h"

namespace quorvels::qt {

int16_t ButtonMask(Qt::MouseButtons buttons) {
  // The bits add up: left and middle held together give 1 | 4 = 5.
  int16_t mask = 0;
  if (buttons & Qt::LeftButton) mask |= 1;
  if (buttons & Qt::RightButton) mask |= 2;
  if (buttons & Qt::MiddleButton) mask |= 4;
  return mask;
}

void ForwardKey(InputSink* const& sink, const QKeyEvent& event) {
  if (sink == nullptr) return;
  const int key = event.key();
  const bool keypad = (event.modifiers() & Qt::KeypadModifier) != 0;
  const int16_t shift = ShiftStateFromQt(static_cast<int>(event.modifiers()), key);
  const QString text = event.text();
  std::optional<uint32_t> character;
  // Only the first UTF-16 unit is passed on; a key that produces no text leaves the character
  // unset.
  if (!text.isEmpty()) character = text.at(0).unicode();
  DispatchKeyStroke(sink, VirtualKeyFromQtKey(key, keypad), shift, character);
}

}  // namespace quorvels::qt
