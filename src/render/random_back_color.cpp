#include "render/random_back_color.h"

#include "base/numbers.h"

namespace quorvels {

ColorRef RandomBackColor(RandomSource& random) {
  // Separate statements: the draws are taken in this order.
  const float red = random.Next() * 256.0f;
  const float green = random.Next() * 256.0f;
  const float blue = random.Next() * 256.0f;
  return PackColorRef(FloorToInt32(red), FloorToInt32(green), FloorToInt32(blue));
}

}  // namespace quorvels
