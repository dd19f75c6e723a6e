/*
 * Checks that a World can be constructed and creates an object.
 */
#include <gtest/gtest.h>
#include "engine/core/world.h"
TEST(Smoke, Builds) { engine::World w; EXPECT_NE(w.CreateObject("a"), nullptr); }
