// A small program for the command tests: runs a headless acquisition from
// the configuration named on the command line and interprets instruction
// lines from standard input. Ends with 3 when the input ends without
// "quit", with the command's result when the acquisition does not start.
#include "daq/command/zdaq_command.h"
#include "daq/zdaq_start.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"

#include <cstdlib>

int main(int argc, char **argv) {
  if (argc != 2) return 2;
  ZDAQ_start_library(1, 1);
  ZQ_Ref<ZDAQEX_DAQ_Command> command(static_cast<ZDAQEX_DAQ_Command *>((new ZDAQEX_DAQ_Command)->KOF_init()));
  ZQ_Ref<KOF_String> path(KOF_new_string(argv[1]));
  command->ZDAQEX_start_with_configuration_path(path.get());
  if (command->get_ZDAQEX_result() != ZDAQEX_RESULT_RUNNING) return command->get_ZDAQEX_result();
  ZQ_Ref<ZDAQ_DAQ_Command_Interpreter> interpreter(
      (new ZDAQ_DAQ_Command_Interpreter)
          ->ZDAQ_init_with_archive_data_controller(command->get_ZDAQEX_preferences_archive(),
                                                   command->get_ZDAQEX_data_controller()));
  interpreter->ZDAQ_interpret_stream(stdin);
  command->ZDAQEX_stop();
  // Ends the way "quit" ends the command's own program: with its objects
  // still in hand.
  std::exit(3);
}
