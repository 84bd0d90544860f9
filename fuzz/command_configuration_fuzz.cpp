// Fuzzes the command's reading of a configuration file: the input is
// written as the file and the command initialises from it. Its run (the
// acquisition thread) is replaced by a step that checks the records it
// would run with. Nothing may fault, and a started command always has the
// archive's unit and output records and private copies of their classes.
#include "daq/command/zdaq_command.h"
#include "daq/records/zdaq_acquisition_records.h"
#include "daq/records/zdaq_device_attributes.h"
#include "daq/records/zdaq_preferences_archive.h"
#include "daq/zdaq_start.h"
#include "foundation/collections/kof_string.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class ZDAQ_Fuzz_Configuration_Command : public ZDAQEX_DAQ_Command {
  ZQ_DECLARE_CLASS(ZDAQ_Fuzz_Configuration_Command)
 public:
  void ZDAQEX_run() override {
    if (!preferences_archive || !unit_attributes || !output_preferences || !working_unit_attributes ||
        !working_output_preferences)
      std::abort();
    if (working_unit_attributes->get_KOF_class() != unit_attributes->get_KOF_class()) std::abort();
  }
};
ZQ_DEFINE_CLASS(ZDAQ_Fuzz_Configuration_Command, ZDAQEX_DAQ_Command, {}, {})

const std::string &command_configuration_fuzz_path() {
  static const std::string path = [] {
    ZDAQ_start_library(1, 1);
    char folder[] = "/tmp/zdaq_command_configuration_fuzz_XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    return std::string(folder) + "/configuration.sampliq";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string &path = command_configuration_fuzz_path();
  if (FILE *file = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
  // Each input is read afresh, not taken from the archive cache.
  ZDAQ_DAQ_Preferences_Archive::ZDAQ_clear_archive_cache();
  auto *command = static_cast<ZDAQ_Fuzz_Configuration_Command *>((new ZDAQ_Fuzz_Configuration_Command)->KOF_init());
  KOF_String *text = KOF_new_string(path);
  command->ZDAQEX_start_with_configuration_path(text);
  text->KOF_release();
  if (command->get_ZDAQEX_result() != ZDAQEX_RESULT_RUNNING) std::abort();
  command->KOF_release();
  ZDAQ_DAQ_Preferences_Archive::ZDAQ_clear_archive_cache();
  return 0;
}
