#pragma once
// The seven window descriptions of the program, as data. Window names are ASCII; unit
// names and texts are GBK and live in the .cpp files.
#include <vector>

#include "platform/runtime/description.h"

namespace velnor::forms {

inline constexpr const char* kMainWindow = "MainWindow";
inline constexpr const char* kPlayerWindow = "PlayerWindow";
inline constexpr const char* kSampleCourseWindow = "SampleCourseWindow";
inline constexpr const char* kLockWindow = "LockWindow";
inline constexpr const char* kNoLessonsWindow = "NoLessonsWindow";
inline constexpr const char* kUpdateWindow = "UpdateWindow";
inline constexpr const char* kHelpWindow = "HelpWindow";

const WindowDesc& mainWindow();
const WindowDesc& playerWindow();
const WindowDesc& sampleCourseWindow();
const WindowDesc& lockWindow();
const WindowDesc& noLessonsWindow();
const WindowDesc& updateWindow();
const WindowDesc& helpWindow();

// Every description built so far; the runtime is given all of them at start.
std::vector<const WindowDesc*> allWindows();

}  // namespace velnor::forms
