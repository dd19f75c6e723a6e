#pragma once
// A reference to a scene object that may outlive it: resolves to null once the object is gone,
// even if its slot has been reused (the generation differs).
#include <cstdint>

namespace engine {

struct ObjectHandle {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0: the null handle
  bool operator==(const ObjectHandle&) const = default;
  explicit operator bool() const { return generation != 0; }
};

}  // namespace engine
