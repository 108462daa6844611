#include "forms/application.h"
#include "test_window/form1.h"

int main(int argc, char** argv)
{
    return forms::RunProgram(argc, argv, [] { return std::make_unique<test_window::Form1>(); });
}
