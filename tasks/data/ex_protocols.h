// What the chart-task data sets expect of the task windows and graphs: the
// task controller, the fetch controller, the root-folder preferences, the
// graph preferences and the chart-code constructor. Each is an abstract
// base whose operations send the console's need-to-overload report and
// answer 0/NO/nil; the task windows and graphs derive their classes from them.
#pragma once

#include "foundation/core/zq_root.h"

#include <cstdint>

class KOF_String;
class EX_Fetch_Dictionary;
class EX_Project;

// A task's controller (the data set's manager).
class EX_Chart_Task_View_Controller : public ZQ_Root {
  ZQ_DECLARE_CLASS(EX_Chart_Task_View_Controller)
  EX_Chart_Task_View_Controller *KOF_init() override;
  virtual void EX_update_from_data();
  virtual void EX_update_from_fetch_dictionary(EX_Fetch_Dictionary *dictionary);
  virtual void setEX_project(EX_Project *project);
  virtual void EX_dereference_project();
};

// The tool that started a fetch and shows its log.
class EX_Fetch_View_Controller : public ZQ_Root {
  ZQ_DECLARE_CLASS(EX_Fetch_View_Controller)
  EX_Fetch_View_Controller *KOF_init() override;
  virtual void EX_append_log_string(KOF_String *line);
  virtual void EX_fetch_ended();
};

// Where the chart tasks keep their folders. The task windows install the
// shared instance (EX_set_shared); none installed means no folder.
class EX_Root_Directory_Preferences : public ZQ_Root {
  ZQ_DECLARE_CLASS(EX_Root_Directory_Preferences)
  EX_Root_Directory_Preferences *KOF_init() override;
  static EX_Root_Directory_Preferences *EX_shared();
  static void EX_set_shared(EX_Root_Directory_Preferences *preferences);
  // The "Data" folder inside the chart tasks' root folder, or nil.
  virtual KOF_String *EX_root_data_directory();
};

// A task's graph preferences, as far as the data sets read them.
class EX_Graph_Preferences : public ZQ_Root {
  ZQ_DECLARE_CLASS(EX_Graph_Preferences)
  EX_Graph_Preferences *KOF_init() override;
  virtual uint8_t EX_should_sort_x_values();
  virtual uint8_t EX_update_bin_parameters_from_data();
  virtual double EX_bin_minimum();
  virtual double EX_bin_maximum();
  virtual double EX_bin_width();
  virtual void setEX_bin_minimum(double value);
  virtual void setEX_bin_maximum(double value);
  virtual void setEX_bin_width(double value);
};

// The chart-code dictionary constructor, as far as the data sets append to it.
class EX_Dictionary_Constructor : public ZQ_Root {
  ZQ_DECLARE_CLASS(EX_Dictionary_Constructor)
  EX_Dictionary_Constructor *KOF_init() override;
  virtual void QC_append_key_char_c_array_value_length(const char *key, const char *value, uint32_t length);
  virtual void QC_append_key_string_value(const char *key, KOF_String *value);
};
