/*
 * The overload without arguments reads the device size and casts it to float, so fractions
 * survive: 960 by 1136 gives (1.5, 1).
 */
#include "util/size_convert.h"

#include "engine/platform/platform.h"

engine::Vec2 SizeConvert::getScreenScaleSubtraction(float width, float height) {
  return {width / BaseWidth, height / BaseHeight};
}

engine::Vec2 SizeConvert::getScreenScaleSubtraction() {
  const engine::DeviceInfo& device = engine::Platform::Get().device;
  return getScreenScaleSubtraction(static_cast<float>(device.screenWidth),
                                   static_cast<float>(device.screenHeight));
}
