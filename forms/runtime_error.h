// The run time's errors. A raised error never returns: it unwinds to the
// event dispatch, which reports it and ends the program.
#pragma once

#include <stdexcept>
#include <string>

namespace forms {

enum class ErrorKind {
    Overflow,            // a 16-bit counter left its range
    SubscriptOutOfRange, // a fixed array indexed outside its bounds
    FloatingPoint,       // invalid operation, division by zero or overflow
    PropertyCallFailed,  // a property read or write that could not be made
    InvalidPicture,      // a picture that will not load
};

class RuntimeError : public std::runtime_error {
public:
    RuntimeError(ErrorKind kind, const std::string& detail);
    ErrorKind kind() const { return kind_; }
    int number() const;             // the classic error number, shown to the user
    const std::string& detail() const { return detail_; }

private:
    ErrorKind kind_;
    std::string detail_;
};

// Plain words for an error kind, e.g. "Overflow".
const char* ErrorName(ErrorKind kind);

[[noreturn]] void Raise(ErrorKind kind, const std::string& detail = {});

} // namespace forms
