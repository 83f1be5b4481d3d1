#pragma once
// The parental panel on MainWindow: shown and hidden by 家长管理, it saves the study-time
// limit and changes the parental password, both with the parental password.
#include "app/program.h"

namespace velnor {

void toggleParentalPanel(Program& program);
void cancelParentalPanel(Program& program);
void changeParentalPassword(Program& program);
void saveStudyTimeSetting(Program& program);

}  // namespace velnor
