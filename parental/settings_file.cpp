/*
 * Reads and writes two INI keys in the settings file, whose path is built from the program folder.
 * The password is only ever written as a hash, while the limit is written exactly as given.
 */
#include "parental/settings_file.h"

#include "platform/crypto/password_hash.h"
#include "platform/files/ini_file.h"
#include "platform/files/program_folder.h"

namespace velnor {
namespace {

constexpr const char* kRelativePath = "\\fne\\peizi.ini";
constexpr const char* kPasswordSection = "家长密码";
constexpr const char* kPasswordKey = "密码";
constexpr const char* kLimitSection = "屏保设置";
constexpr const char* kLimitKey = "保护时长";

// The relative part begins with a backslash, so it is joined to the folder without adding a
// separator.
Text settingsPath() { return programFolder() + kRelativePath; }

}  // namespace

Text readStudyTimeLimit() { return iniRead(settingsPath(), kLimitSection, kLimitKey); }

Text readStoredPassword() { return iniRead(settingsPath(), kPasswordSection, kPasswordKey); }

bool writeParentalPassword(const Text& password) {
    const std::optional<Text> hash = hashPassword(password);
    // A failed hash short-circuits, so the file is left untouched and the old password stays in
    // force.
    return hash && iniWrite(settingsPath(), kPasswordSection, kPasswordKey, *hash);
}

bool writeStudyTimeLimit(const Text& minutes) { return iniWrite(settingsPath(), kLimitSection, kLimitKey, minutes); }

}  // namespace velnor
