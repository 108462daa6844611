// The stored layout of the test window.
#pragma once

#include "forms/layout.h"

#include <string>

namespace test_window {

const forms::Layout& WindowLayout();

// Composed pieces of the stored captions, for whoever must check them.
std::u16string WindowTitle();
std::u16string TopicCaption();        // Label2
std::u16string InstructionsCaption(); // Label4

} // namespace test_window
