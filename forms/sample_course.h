#pragma once
// The online sample course: 58 lessons that play from web addresses. Each list item is a
// 16-byte title column (the GBK title, filled with spaces) followed directly by the address.
#include <vector>

#include "platform/runtime/types.h"

namespace velnor::forms {

inline constexpr int kSampleTitleColumnBytes = 16;

// The stored items of SampleCourseWindow's lesson list, in list order.
const std::vector<Text>& sampleCourseItems();

}  // namespace velnor::forms
