/*
 * Turns an error kind into its user-facing name and number, and throws it with an optional detail.
 * Raise builds a RuntimeError, whose constructor calls Compose for the text that what() returns;
 * the kind and the bare detail stay readable on their own.
 */
#include "forms/runtime_error.h"

namespace forms {

const char* ErrorName(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::Overflow: return "Overflow";
    case ErrorKind::SubscriptOutOfRange: return "Subscript out of range";
    case ErrorKind::FloatingPoint: return "Floating-point error";
    case ErrorKind::PropertyCallFailed: return "Property call failed";
    case ErrorKind::InvalidPicture: return "Invalid picture";
    }
    return "Unknown error";
}

int RuntimeError::number() const
{
    // The numbers users of such programs know from the classic run time.
    switch (kind_) {
    case ErrorKind::Overflow: return 6;
    case ErrorKind::SubscriptOutOfRange: return 9;
    case ErrorKind::FloatingPoint: return 16;
    case ErrorKind::PropertyCallFailed: return 380;
    case ErrorKind::InvalidPicture: return 481;
    }
    return 0;
}

// With a detail the text reads like "Subscript out of range: index 11 outside 1 to 10"; without
// one it is the name alone.
static std::string Compose(ErrorKind kind, const std::string& detail)
{
    std::string text = ErrorName(kind);
    if (!detail.empty())
        text += ": " + detail;
    return text;
}

RuntimeError::RuntimeError(ErrorKind kind, const std::string& detail)
    : std::runtime_error(Compose(kind, detail)), kind_(kind), detail_(detail)
{
}

void Raise(ErrorKind kind, const std::string& detail)
{
    throw RuntimeError(kind, detail);
}

} // namespace forms
