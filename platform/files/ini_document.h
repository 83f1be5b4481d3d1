#pragma once
// Reading and editing INI text in memory, keeping every byte that is not edited.
//
// The text is split into lines at LF; a CR before the LF (or at the very end) belongs to
// the line ending, not to the line. After leading blanks (space, tab; and a UTF-8 byte
// order mark on the first line; a stray CR also counts as a blank):
//   "[name]"        starts section `name` (blanks around the name trimmed; the ']' is
//                   found character by character, so a GBK trail byte is never taken for it)
//   ";..." "#..."   a comment
//   "key=value"     a key of the current section (blanks around the key trimmed)
//   anything else   kept as it is and otherwise ignored (also keys before any section).
// Section and key names match ignoring the case of ASCII letters. A value is the rest of
// its line with the blanks around it trimmed and one pair of enclosing double quotes
// removed; values that would lose something by this are written inside double quotes.
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/types.h"

namespace velnor::ini {

// The value of the first `key` line in any section named `section`, in file order;
// nullopt when there is none.
std::optional<Text> findValue(std::string_view content, const Text& section, const Text& key);

// Whether the names and the value can be written so that they read back unchanged:
// names non-empty after trimming blanks, no line breaks anywhere, no ']' in a section
// name, no '=' in a key, and no key that would read as a comment or a section.
bool canStore(const Text& section, const Text& key, const Text& value);

// The content with the value set: the first `key` line found by findValue gets the new
// value (the text up to the '=' and the blanks after it kept); else a new line goes after
// the last key line of the first such section; else the section and key are added at the
// end. New lines take the content's first line ending (CR LF when it has none). Call only
// when canStore() holds.
std::string withValue(std::string_view content, const Text& section, const Text& key, const Text& value);

}  // namespace velnor::ini
