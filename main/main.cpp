/*
 * Starts the program: RunProgram receives a factory for the window and supplies the exit code.
 */
#include "forms/application.h"
#include "program_info.h"
#include "test_window/form1.h"

int main(int argc, char** argv)
{
    return forms::RunProgram(argc, argv, {ProgramName, ProgramVersion},
                             [] { return std::make_unique<test_window::Form1>(); });
}
