/*
 * Converts the text values of parameter rows to numbers on request. The numeric getters find the
 * row with GetEntity and parse its text; a missing row or bad text is logged and gives the
 * caller's fallback. Nothing is remembered, so a bad row is logged again on each call.
 */
#include "data/parameter_list_model.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/charconv.h"
#include "engine/core/log.h"

namespace {

void LogBadParam(ParameterListModel::PARAMETER_ID id, const char* what) {
  engine::Log::Error("ParameterList: parameter " + std::to_string(static_cast<int>(id)) + " " +
                     what);
}

}  // namespace

int ParameterListModel::GetIntParam(PARAMETER_ID id, int fallback) const {
  const ParameterEntity* row = GetEntity(id);
  if (!row) {
    LogBadParam(id, "is missing");
    return fallback;
  }
  const std::string& text = row->Param();
  int value = 0;
  const auto [end, ec] = engine::FromChars(text.data(), text.data() + text.size(), value);
  // The parse must use up the whole text: "12px" stops at the p and is refused.
  if (ec != std::errc() || end != text.data() + text.size()) {
    LogBadParam(id, "is not a whole number");
    return fallback;
  }
  return value;
}

float ParameterListModel::GetFloatParam(PARAMETER_ID id, float fallback) const {
  const ParameterEntity* row = GetEntity(id);
  if (!row) {
    LogBadParam(id, "is missing");
    return fallback;
  }
  const std::string& text = row->Param();
  float value = 0.0f;
  const auto [end, ec] = engine::FromChars(text.data(), text.data() + text.size(), value);
  // Infinity and NaN are refused too, so they cannot spread into later arithmetic.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    LogBadParam(id, "is not a decimal number");
    return fallback;
  }
  return value;
}

std::string ParameterListModel::GetTextParam(PARAMETER_ID id) const {
  const ParameterEntity* row = GetEntity(id);
  // Unlike the numeric getters this logs nothing, and a missing row looks the same as an empty
  // value.
  return row ? row->Param() : std::string();
}
