#pragma once
// The game program's command line: one table of options (name, value kind, help text),
// read by a small parser. Adding an option is one entry in the table in
// command_line.cpp and, if it stores something, a field in AppOptions.
//
// Every refused value gets one line naming the option and what it accepts; numbers
// are whole decimal numbers in their option's range. Usage errors exit with code 2.

#include <string>

#include "app/app_options.h"

namespace hh {

struct CommandLine {
    AppOptions options;
    bool exitNow = false;  // --help or --version: print `out` and exit with `exitCode`
    int exitCode = 0;      // 2 for a usage error
    std::string out;       // for stdout (help text)
    std::string error;     // for stderr: one line, ends with a newline
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// For --help, --version or a usage error: prints what the line says to stdout and stderr
// and returns true, the program then exiting with line.exitCode.
bool PrintIfExiting(const CommandLine& line);

// The help text: one line per option, generated from the option table.
std::string UsageText();

}  // namespace hh
