// The program: its command line is read by the application framework,
// which then runs the platform's application main.
#include "app/ex_command_line.h"

int main(int argc, char **argv) { return EX_program_main(argc, argv); }
