#pragma once
// The parental password that the installed settings file holds until a parent changes it.
// The panel's reminder compares with it and the captions that name it to the user show it;
// the installed file in the program folder holds the same digits.
namespace velnor::forms {

inline constexpr int kDefaultParentalPassword = 958274;

}  // namespace velnor::forms
