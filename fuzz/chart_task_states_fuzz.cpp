// Fuzzes what the chart tasks read back of their persistent states and
// files. The first byte picks the reader, the rest are its bytes:
//   0 the text readers of a stored ratio, orientation, element type and
//     view size, with the restored split checked;
//   1 the bytes stored as the task's split ratio, orientation and element
//     type, then applied by a task controller to a split view of its own;
//   2 the bytes read as a task's table file (its data set's text form),
//     then the task's table, status text and graph choice.
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/files/kof_defaults_store.h"
#include "foundation/files/kof_preferences.h"
#include "foundation/files/kof_user_defaults.h"
#include "platform/log/zqp_system_log.h"
#include "tasks/chart/ex_split_view.h"
#include "tasks/chart/ex_task_controllers.h"
#include "tasks/chart/ex_task_states.h"
#include "tasks/data/ex_data.h"
#include "tasks/data/ex_graph_preferences.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The user defaults of this run in a folder of its own.
bool chart_task_states_fuzz_setup() {
  // Held in a static so the folder is made once per process and shared by all inputs.
  static std::string folder = [] {
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable array and
    // not a string literal. If no folder can be made, /tmp itself is used.
    char pattern[] = "/tmp/chart_task_states_fuzz_XXXXXX";
    const char *made = mkdtemp(pattern);
    return std::string(made ? made : "/tmp");
  }();
  // Set before any task or defaults object is used, and the last argument replaces a value already
  // in the environment.
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  KOF_Console::get_KOF_shared_console()->set_KOF_printing_enabled(0);
  ZQP_set_system_log_sink([](const char *) {});
  return true;
}

// Returns an empty string when there are fewer parts than asked for. For the bytes a, NUL, b, c,
// part 0 is "a", part 1 is "bc" and part 2 is empty, so a missing setting and an empty one look
// the same to the callers.
std::string chart_task_states_fuzz_part(const std::string &bytes, size_t index) {
  // The bytes split at NUL: part 0, 1, 2 ...
  size_t start = 0;
  for (size_t i = 0; i < index; ++i) {
    start = bytes.find('\0', start);
    if (start == std::string::npos) return std::string();
    ++start;
  }
  const size_t end = bytes.find('\0', start);
  return bytes.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Returns a newly made task; both callers put it straight into a reference that releases it.
template <class Task>
EX_Chart_Task_View_Controller *chart_task_states_fuzz_task() {
  return static_cast<Task *>((new Task)->KOF_init());
}

// The split reader also takes its direction and size from this byte, so they are tied to the kind
// of task: 0x80 is 128, which leaves 7, the polynomial task, with a vertical split.
EX_Chart_Task_View_Controller *chart_task_states_fuzz_make(uint8_t pick) {
  switch (pick % 11) {
    case 0: return chart_task_states_fuzz_task<EX_Bar_Task_View_Controller>();
    case 1: return chart_task_states_fuzz_task<EX_2D_Points_Array_Task_View_Controller>();
    case 2: return chart_task_states_fuzz_task<EX_3D_Points_Task_View_Controller>();
    case 3: return chart_task_states_fuzz_task<EX_Z_Values_Task_View_Controller>();
    case 4: return chart_task_states_fuzz_task<EX_Density_Task_View_Controller>();
    case 5: return chart_task_states_fuzz_task<EX_LeastSquares_Task_View_Controller>();
    case 6: return chart_task_states_fuzz_task<EX_Map_Task_View_Controller>();
    case 7: return chart_task_states_fuzz_task<EX_Polynomial_Task_View_Controller>();
    case 8: return chart_task_states_fuzz_task<EX_Error_Bars_Task_View_Controller>();
    case 9: return chart_task_states_fuzz_task<EX_Histograms_Task_View_Controller>();
    default: return chart_task_states_fuzz_task<EX_Placeholder_Task_View_Controller>();
  }
}

// The same bytes are read as each kind of stored value in turn, since a stored text may hold
// anything.
void chart_task_states_fuzz_readers(const std::string &bytes) {
  bool finite = false;
  const double ratio = EX_task_state_double(bytes, &finite);
  // The ratio feeds the split computation below, so even unreadable text must give a finite
  // number.
  if (!std::isfinite(ratio)) std::abort();
  const double totals[] = {0, 150, 400, 800, 1e9};
  for (double total : totals) {
    const EX_Split_Extents extents = EX_split_extents_for_ratio(ratio, total);
    // Written as negated comparisons so that a NaN extent fails too. The tolerance grows with the
    // total: 0.0004 at 400, and nothing at 0, where both extents must be exactly 0.
    if (!(extents.first >= 0) || !(extents.second >= 0) || extents.first + extents.second > total + 1e-6 * total)
      std::abort();
  }
  const int32_t orientation = EX_task_state_integer(bytes);
  // The loop runs past both ends of the range 2 to 5. A change may apply only when the stored
  // orientation is in that range and the current one is at least 2; a stored 7 must be refused for
  // every current value.
  for (int32_t current = -1; current <= 6; ++current) {
    const EX_Orientation_Change change = EX_orientation_change(current, orientation);
    if (change.applies && (current < 2 || orientation < 2 || orientation > 5)) std::abort();
  }
  double width = 0, height = 0;
  // The sizes are checked only when the reader accepts the text.
  if (EX_task_state_size(bytes, &width, &height) && (!(width >= 0) || !(height >= 0))) std::abort();
  EX_split_ratio_text(ratio);
}

void chart_task_states_fuzz_task_split(uint8_t pick, const std::string &bytes) {
  ZQ_Ref<EX_Chart_Task_View_Controller> task(chart_task_states_fuzz_make(pick));
  KOF_String *key = EX_task_class_text(task->get_KOF_class(), "EX_task_key");
  // A task class without a key text shares one fallback key.
  const std::string task_key = key ? KOF_text(key) : std::string("EX_Chart_Task");
  std::vector<KOF_Defaults_Entry> entries = {
      {"splitview_ratio", KOF_Defaults_Value::string(chart_task_states_fuzz_part(bytes, 0))},
      {"splitview_orientation_type", KOF_Defaults_Value::string(chart_task_states_fuzz_part(bytes, 1))},
      {"table_element_type", KOF_Defaults_Value::string(chart_task_states_fuzz_part(bytes, 2))},
  };
  KOF_User_Defaults *defaults = KOF_Preferences::get_KOF_standard_preferences()->get_KOF_defaults();
  // Stored under the task's own key before the task's initialize calls below, so they run with
  // these texts in place.
  defaults->ZQ_set_object_for_key(KOF_Defaults_Value::dictionary(entries), task_key);
  const bool vertical = (pick & 0x80) != 0;
  // Bits 4 to 6 give a total from 400 to 1520 in steps of 160; a pick of 0x35 gives 400 + 48 * 10
  // = 880.
  const double total = 400 + (pick & 0x70) * 10;
  ZQ_Ref<EX_Split_View> split(
      static_cast<EX_Split_View *>((new EX_Split_View)->KOI_init_with_frame({{0, 0}, {total, total}})));
  split->set_EX_is_vertical(vertical ? 1 : 0);
  // The panes start as equal halves, side by side when the split is vertical and stacked
  // otherwise, so a restored ratio has something to move.
  ZQ_Ref<KOI_View> first((new KOI_View)->KOI_init_with_frame(
      vertical ? KOT_Rectangle{{0, 0}, {total / 2, total}} : KOT_Rectangle{{0, 0}, {total, total / 2}}));
  ZQ_Ref<KOI_View> second((new KOI_View)->KOI_init_with_frame(
      vertical ? KOT_Rectangle{{total / 2, 0}, {total, total}} : KOT_Rectangle{{0, total / 2}, {total, total}}));
  // The order of adding matters: the extents below are read from panes 0 and 1.
  split->KOI_add_subview(first.get());
  split->KOI_add_subview(second.get());
  // The split view must be attached before EX_initialize_splitview, which sets up the split
  // measured below.
  task->set_EX_main_splitview(split.get());
  task->EX_initialize_persistent_states();
  task->EX_initialize_table();
  task->EX_initialize_table_element_type();
  task->EX_initialize_splitview();
  const double a = split->EX_extent_of_pane(split->EX_pane_at_index(0));
  const double b = split->EX_extent_of_pane(split->EX_pane_at_index(1));
  // Whatever ratio and orientation were stored, the two panes must fill the total between them,
  // with neither negative nor NaN.
  if (!(a >= 0) || !(b >= 0) || std::fabs(a + b - total) > 1e-6) std::abort();
  const uint32_t type = task->EX_table_element_type();
  if (type > 2) std::abort();
  // The fourth part of the bytes is a divider position with no range check here, so it may be
  // negative or far beyond the view.
  split->EX_set_position_of_divider(EX_task_state_double(chart_task_states_fuzz_part(bytes, 3)));
  // Called while the task is still held. The local references then drop in reverse order, the
  // views before the task.
  task->EX_dereference_project();
}

void chart_task_states_fuzz_table_file(uint8_t pick, const std::string &bytes) {
  ZQ_Ref<EX_Chart_Task_View_Controller> task(chart_task_states_fuzz_make(pick));
  task->EX_initialize_persistent_states();
  task->EX_initialize_table();
  EX_Data *data = task->get_EX_primary_data();
  if (!data) return;
  // The input limit of 16384 bytes keeps this cast from losing any of the size.
  data->EX_update_from_c_string_length(bytes.data(), static_cast<uint32_t>(bytes.size()));
  data->EX_update_from_dependent_variables();
  task->EX_change_table_data_type(nullptr);
  task->EX_points_count_string();
  // The pick is spread out to values from 0 to 1785, so the choice of graph below also meets types
  // far apart from one another.
  if (EX_Graph_Preferences *preferences = task->get_EX_graph_preferences())
    preferences->setEX_representation_type(static_cast<uint32_t>(pick) * 7);
  task->EX_update_current_graph_view_controller();
  task->EX_dereference_project();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // Two bytes are read as selectors, so the payload may be empty but those two may not be missing.
  if (size < 2 || size > 1 << 14) return 0;
  static bool ready = chart_task_states_fuzz_setup();
  (void)ready;
  // Declared before the reader runs, so it closes only after the reader's own references are gone.
  ZQ_Autorelease_Scope pass;
  const std::string bytes(reinterpret_cast<const char *>(data + 2), size - 2);
  // A first byte of 5 leaves 2 and takes the table file path. The text readers do not use the
  // second byte.
  switch (data[0] % 3) {
    case 0: chart_task_states_fuzz_readers(bytes); break;
    case 1: chart_task_states_fuzz_task_split(data[1], bytes); break;
    default: chart_task_states_fuzz_table_file(data[1], bytes); break;
  }
  return 0;
}
