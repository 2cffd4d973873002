#pragma once
// The error that the program's own operations raise. Handlers never catch it
// locally: the handler guard shows its text in the standard error box.
#include <stdexcept>
#include <string>

class AppError : public std::runtime_error {
public:
    explicit AppError(const std::string& text) : std::runtime_error(text) { }
};
