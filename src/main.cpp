// The program: the command line runs the dialogue or the subcommand it names.

#include "commands/command_line.h"

int main(int argc, char** argv) { return trafoc::runProgram(argc, argv); }
