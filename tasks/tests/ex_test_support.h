// Doubles and helpers shared by the chart tasks' tests.
#pragma once

#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/tests/support/zq_test_support.h"
#include "platform/log/zqp_system_log.h"
#include "tasks/data/ex_data.h"
#include "tasks/data/ex_dictionary_constructor.h"
#include "tasks/data/ex_protocols.h"
#include "tasks/internal/ex_text.h"
#include "tasks/windows/ex_data_tools.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The user's configuration (the bookmark key) in a folder of this test
// process, never the real one.
inline void use_test_configuration_folder() {
  static const std::string folder = [] {
    std::string pattern = ::testing::TempDir() + "ex_config_XXXXXX";
    return std::string(mkdtemp(pattern.data()) ? pattern : std::string());
  }();
  ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
}
inline KOF_String *str(const std::string &text) { return ex_autoreleased_string(text); }

// The system log lines written while the object lives.
struct Log_Capture {
  static std::vector<std::string> &lines() {
    static std::vector<std::string> l;
    return l;
  }
  Log_Capture() {
    lines().clear();
    ZQP_set_system_log_sink([](const char *line) { lines().push_back(line); });
  }
  ~Log_Capture() { ZQP_set_system_log_sink(nullptr); }
};

// Console reports counted and not printed while the object lives.
struct Quiet_Console {
  uint32_t enabled, start;
  Quiet_Console() {
    auto *c = KOF_Console::get_KOF_shared_console();
    enabled = c->get_KOF_printing_enabled();
    start = c->get_KOF_message_count();
    c->set_KOF_printing_enabled(0);
  }
  ~Quiet_Console() { KOF_Console::get_KOF_shared_console()->set_KOF_printing_enabled(enabled); }
  uint32_t reports() const { return KOF_Console::get_KOF_shared_console()->get_KOF_message_count() - start; }
};

class Test_Manager : public EX_Chart_Task_View_Controller {
 public:
  ZQ_Class *get_KOF_class() const override { return EX_Chart_Task_View_Controller::KOF_class_record(); }
  int updates = 0;
  std::vector<EX_Fetch_Dictionary *> dictionaries;
  EX_Data *data = nullptr;
  void EX_update_from_data() override { ++updates; }
  void EX_update_from_fetch_dictionary(EX_Fetch_Dictionary *d) override {
    dictionaries.push_back(d);
    if (data) data->EX_update_from_fetch_dictionary(d);
  }
};

class Test_Fetch_Controller : public EX_Fetch_View_Controller {
 public:
  ZQ_Class *get_KOF_class() const override { return EX_Fetch_View_Controller::KOF_class_record(); }
  std::vector<std::string> log;
  int ended = 0;
  void EX_append_log_string(KOF_String *line) override { log.push_back(KOF_text(line)); }
  void EX_fetch_ended() override { ++ended; }
};

class Test_Constructor : public EX_Dictionary_Constructor {
 public:
  ZQ_Class *get_KOF_class() const override { return EX_Dictionary_Constructor::KOF_class_record(); }
  std::vector<std::pair<std::string, std::string>> entries;
  void QC_append_key_char_c_array_value_length(const char *key, const char *value, uint32_t length) override {
    entries.emplace_back(key, std::string(value, length));
  }
  void QC_append_key_string_value(const char *key, KOF_String *value) override {
    entries.emplace_back(key, KOF_text(value));
  }
};

class Test_Root_Preferences : public EX_Root_Directory_Preferences {
 public:
  ZQ_Class *get_KOF_class() const override { return EX_Root_Directory_Preferences::KOF_class_record(); }
  std::string root;
  KOF_String *EX_root_data_directory() override { return root.empty() ? nullptr : str(root); }
};

// Every component of a chart-code query as key and text, in order.
class Test_Query_Recorder : public EX_Dictionary_Constructor {
 public:
  ZQ_Class *get_KOF_class() const override { return EX_Dictionary_Constructor::KOF_class_record(); }
  std::vector<std::pair<std::string, std::string>> entries;
  void QC_reset() override {
    entries.clear();
    EX_Dictionary_Constructor::QC_reset();
  }
  void QC_append_key_string_value(const char *key, KOF_String *value) override {
    entries.emplace_back(key, KOF_text(value));
  }
  void QC_append_key_char_c_array_value_length(const char *key, const char *value, uint32_t length) override {
    entries.emplace_back(key, std::string(value, length));
  }
  void QC_append_key_unsigned_value(const char *key, uint32_t value) override {
    entries.emplace_back(key, std::to_string(value));
  }
  void QC_append_key_double_value(const char *key, double value) override {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    entries.emplace_back(key, text);
  }
  std::vector<std::string> keys() const {
    std::vector<std::string> out;
    for (const auto &e : entries) out.push_back(e.first);
    return out;
  }
  std::string value(const std::string &key) const {
    for (const auto &e : entries)
      if (e.first == key) return e.second;
    return "<absent>";
  }
};

// A chart task that hands its graph one data set and one set of
// preferences, and counts its updates.
class Test_Graph_Task : public EX_Chart_Task_View_Controller {
 public:
  ZQ_Class *get_KOF_class() const override { return EX_Chart_Task_View_Controller::KOF_class_record(); }
  EX_Data *data = nullptr;
  EX_Graph_Preferences *preferences = nullptr;
  int updates = 0;
  EX_Data *get_EX_primary_data() override { return data; }
  EX_Graph_Preferences *get_EX_graph_preferences() override { return preferences; }
  void EX_update_from_data() override { ++updates; }
};

