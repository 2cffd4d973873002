#pragma once
// The option text of a batch: the chosen profile with the main window's editor values.
#include <string>

class TMainForm;

// Empty when the profile file does not exist; raises when it cannot be read to its end.
std::string RunProfileOptions(TMainForm& form);
