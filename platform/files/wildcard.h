#pragma once
// File-name wildcards as the old platform matched them: '*' matches any run of characters
// (none included), '?' exactly one character, ASCII letters match either case, every
// other character only itself. Works on code points, so '?' matches one Chinese
// character, not one byte.
#include <string_view>

namespace velnor {

bool wildcardMatches(std::u32string_view pattern, std::u32string_view name);

}  // namespace velnor
