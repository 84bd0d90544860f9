// Fuzzes the texts the chart tasks window takes from outside: a task's
// stored "main_view_size", a project name typed in the projects tool, and
// a URL typed in the fetch tool (stored on the data set and shown again,
// never fetched). The first byte picks the text.
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "platform/log/zqp_system_log.h"
#include "tasks/data/ex_protocols.h"
#include "tasks/data/ex_value_data.h"
#include "tasks/windows/ex_data_tools.h"
#include "tasks/windows/ex_tasks_geometry.h"
#include "tasks/windows/ex_tasks_ui.h"
#include "tasks/windows/ex_tool_controls.h"
#include "tasks/windows/ex_tools.h"
#include "toolkit/kit/koi_text_field.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

struct Fuzz_Task : EX_Chart_Task_View_Controller {
  EX_Data *data = nullptr;
  EX_Data *get_EX_primary_data() override { return data; }
  void EX_update_from_data() override {}
};

void fuzz_size_text(const std::string &text) {
  double w = -1, h = -1;
  if (!EX_size_from_text(text, &w, &h)) return;
  if (!std::isfinite(w) || !std::isfinite(h) || w < 0 || h < 0) std::abort();
  double w2 = -1, h2 = -1;
  if (!EX_size_from_text(EX_text_from_size(w, h), &w2, &h2) || w2 != w || h2 != h) std::abort();
  const KOT_Rectangle kept = EX_constrain_frame_to_screen({{0, 0}, {w, h}}, {{0, 0}, {1440, 877}});
  if (kept.maximum.y - kept.minimum.y > 877) std::abort();
  // Whole-point sizes a screen can show keep the top edge exactly (the
  // move is rounded down to whole points).
  const KOT_Rectangle grown = EX_resized_frame({{10, 10}, {110, 110}}, w, h);
  if (h < 1e6 && w < 1e6 && h == std::floor(h) && grown.maximum.y != 110) std::abort();
}

void fuzz_project_name(const std::string &name) {
  if (!EX_is_valid_project_name(name)) return;
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\\') != std::string::npos || name.find('\0') != std::string::npos)
    std::abort();
}

void fuzz_fetch_url(const std::string &url) {
  static Fuzz_Task *task = [] {
    auto *t = new Fuzz_Task;
    t->KOF_init();
    t->data = (new EX_Scalars_Data)->KOF_init();
    return t;
  }();
  static EX_Tasks_UI *ui = [] {
    auto *u = (new EX_Tasks_UI)->KOF_init();
    u->set_EX_current_controller(task);
    return u;
  }();
  ZQ_Ref<EX_Fetch_View_Controller> tool((new EX_Fetch_View_Controller)->KOF_init());
  ZQ_Ref<KOI_Text_Field> field(static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init()));
  tool->set_EX_fetch_url_text_field(field.get());
  tool->setEX_manager(ui);
  ex_tool_set_text(field.get(), url);
  tool->EX_update_fetch_url(nullptr);
  tool->EX_update_data();
  tool->EX_update_from_data();
  tool->setEX_manager(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0 || size > 1 << 14) return 0;
  ZQ_Autorelease_Scope pass;
  static bool quiet = [] {
    KOF_Console::get_KOF_shared_console()->set_KOF_printing_enabled(0);
    ZQP_set_system_log_sink([](const char *) {});
    return true;
  }();
  (void)quiet;
  const std::string text(reinterpret_cast<const char *>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: fuzz_size_text(text); break;
    case 1: fuzz_project_name(text); break;
    default: fuzz_fetch_url(text); break;
  }
  return 0;
}
