// Start-up, the event loop and what happens when a run-time error is raised.
#pragma once

#include "forms/runtime_error.h"

#include <functional>
#include <memory>
#include <string>

namespace forms {

class Form;

// What the run time does with a raised error and with the end of the
// program. Tests replace these to watch both without a blocking dialog.
struct RuntimeHooks {
    // Default: one line on standard error and a message box.
    std::function<void(const RuntimeError&)> Report;
    // Default: leave the event loop with this status (or exit, if none runs).
    std::function<void(int status)> Terminate;
};
RuntimeHooks& Hooks();
void ResetHooks();

// The plain-words message for an error, as the report shows it.
std::string ErrorMessage(const RuntimeError& error);

using FormFactory = std::function<std::unique_ptr<Form>()>;

// Builds the start-up form, raises Load, shows it and runs the event loop
// until the program ends. Needs a QApplication. Returns the exit status.
int RunForm(const FormFactory& makeForm);

// What the program says of itself: its messages and the desktop name it.
struct ProgramInfo {
    std::string Name;    // also the desktop entry's name
    std::string Version; // as shown, e.g. "1.00"
};

// The whole program: opens the display, then RunForm.
int RunProgram(int argc, char** argv, const ProgramInfo& program, const FormFactory& makeForm);

} // namespace forms
