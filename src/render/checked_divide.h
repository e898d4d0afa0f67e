#pragma once
#include <stdexcept>

namespace quorvels {

// a / b in double precision; a zero divisor is an error here, as it is for the settings'
// integers, rather than an infinity that would travel on.
inline double Divide(double a, double b) {
  if (b == 0.0) {
    throw std::domain_error("division by zero");
  }
  return a / b;
}

}  // namespace quorvels
