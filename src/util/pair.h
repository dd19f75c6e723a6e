#pragma once
// Two values kept together, both read and write.
#include <utility>

template <typename T, typename U>
class Pair {
 public:
  Pair() = default;
  Pair(T first, U second) : First(std::move(first)), Second(std::move(second)) {}

  T First{};
  U Second{};
};
