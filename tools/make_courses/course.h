#pragma once
// A course from its compact description: a list of segments laid one after another along -X
// (forward on every course), each a stretch of floor with what stands on it. The result is the
// course's object template and the materials of its palette.
#include <string>
#include <vector>

#include "anim.h"
#include "json_out.h"
#include "scene.h"

namespace courses {

struct CourseOutput {
  J stageTemplate;
  std::vector<AssetFile> files;  // its materials and the clips made for it
  // Measures for the summary line and the docs.
  double length = 0;
  int coins = 0;
  int obstacles = 0;
};

CourseOutput BuildCourse(const J& description);

}  // namespace courses
