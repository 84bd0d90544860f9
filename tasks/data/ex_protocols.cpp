#include "tasks/data/ex_protocols.h"

#include "foundation/core/kof_console.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "tasks/data/ex_fetch_dictionary.h"
#include "tasks/internal/ex_text.h"

namespace {
void overload(const char *selector, const ZQ_Root *object) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name(selector), object, KOF_note("Abstract base class method called."));
}
}  // namespace

// EX_Chart_Task_View_Controller is built in tasks/chart/.

EX_Fetch_View_Controller *EX_Fetch_View_Controller::KOF_init() {
  EX_Tool_View_Controller::KOF_init();
  return this;
}
void EX_Fetch_View_Controller::EX_append_log_string(KOF_String *) { overload("EX_append_log_string:", this); }
void EX_Fetch_View_Controller::EX_fetch_ended() { overload("EX_fetch_ended", this); }

KOF_String *EX_Fetch_View_Controller::EX_tool_manual_chapter_path() {
  static KOF_String *path = EX_data_key("Mac/Tools/Fetch/index.html");
  return path;
}
void EX_Fetch_View_Controller::EX_update_from_data() { overload("EX_update_from_data", this); }
void EX_Fetch_View_Controller::EX_update_points_count_label() { overload("EX_update_points_count_label", this); }
void EX_Fetch_View_Controller::EX_update_fetch_index(ZQ_Root *) { overload("EX_update_fetch_index:", this); }
void EX_Fetch_View_Controller::EX_update_fetch_url(ZQ_Root *) { overload("EX_update_fetch_url:", this); }
void EX_Fetch_View_Controller::EX_update_does_fetch_during_animation(ZQ_Root *) { overload("EX_update_does_fetch_during_animation:", this); }
void EX_Fetch_View_Controller::EX_update_does_fetch_during_appearance(ZQ_Root *) { overload("EX_update_does_fetch_during_appearance:", this); }
void EX_Fetch_View_Controller::EX_clear_fetch_url(ZQ_Root *) { overload("EX_clear_fetch_url:", this); }
void EX_Fetch_View_Controller::EX_select_data_file(ZQ_Root *) { overload("EX_select_data_file:", this); }
void EX_Fetch_View_Controller::EX_fetch(ZQ_Root *) { overload("EX_fetch:", this); }
void EX_Fetch_View_Controller::EX_update_data() { overload("EX_update_data", this); }
void EX_Fetch_View_Controller::EX_setup_security_scoped_url() { overload("EX_setup_security_scoped_url", this); }
void EX_Fetch_View_Controller::EX_enter_data_file_using_open_panel_result(uint32_t) { overload("EX_enter_data_file_using_open_panel_result:", this); }
void EX_Fetch_View_Controller::EX_forward_again(ZQ_Root *) { overload("EX_forward_again:", this); }

ZQ_DEFINE_CLASS(EX_Fetch_View_Controller, EX_Tool_View_Controller, {}, {})


