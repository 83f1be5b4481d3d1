#pragma once
// The folder of the running program, base of every path of the logic.
#include <optional>

#include "platform/runtime/types.h"

namespace velnor {

// The folder of the running executable as a GBK text, '/' separators kept, no trailing
// separator ("" for the root folder), so that programFolder() + "\\fne\\peizi.ini" maps
// back through nativePath to the real file. A folder name with characters that have no
// GBK form cannot be told exactly: those characters become '?' (the paths then name
// nothing, so nothing is read or written in a wrong place) and a message goes to stderr.
Text programFolder();

// Replaces the folder that programFolder() reports (tests, the headless backend);
// nullopt returns to the executable's folder.
void overrideProgramFolder(std::optional<Text> folder);

}  // namespace velnor
