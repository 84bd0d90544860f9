// Fuzzes what the chart tasks read of their settings: the first byte picks
// the reader, the rest are its bytes. 0: the configuration property list;
// 1: a preferences archive (main, project or graph preferences, or a skin),
// decoded, written again and decoded once more; 2 and above: a fetched
// property list applied to one graph-preferences class.
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "platform/log/zqp_system_log.h"
#include "platform/plist/zqp_plist.h"
#include "tasks/data/ex_configuration.h"
#include "tasks/data/ex_fetch_dictionary.h"
#include "tasks/data/ex_graph_preferences.h"
#include "tasks/data/ex_preferences.h"
#include "tasks/data/ex_project_reference.h"

#include <cstdlib>
#include <string>

namespace {
// The index wraps, so a byte from 2 to 255 lands on one of the 14 classes. The caller keeps 0 and
// 1 for its other readers, so the first two entries are reached only by wrapping: 14 gives 0, the
// base class, and 16 gives 2, the bar preferences.
ZQ_Class *chart_preferences_fuzz_class(uint8_t pick) {
  ZQ_Class *classes[] = {
      EX_Graph_Preferences::KOF_class_record(),           EX_2D_Graph_Preferences::KOF_class_record(),
      EX_Bar_Graph_Preferences::KOF_class_record(),       EX_Histograms_Graph_Preferences::KOF_class_record(),
      EX_Polynomial_Graph_Preferences::KOF_class_record(), EX_LeastSquares_Graph_Preferences::KOF_class_record(),
      EX_Error_Bars_Graph_Preferences::KOF_class_record(), EX_Placeholder_Graph_Preferences::KOF_class_record(),
      EX_Map_Graph_Preferences::KOF_class_record(),       EX_Health_Graph_Preferences::KOF_class_record(),
      EX_Weight_Graph_Preferences::KOF_class_record(),    EX_3D_Graph_Preferences::KOF_class_record(),
      EX_Density_Graph_Preferences::KOF_class_record(),   EX_Z_Values_Graph_Preferences::KOF_class_record(),
  };
  return classes[pick % (sizeof classes / sizeof classes[0])];
}

// Runs on raw input bytes and also on an archive just written from fetched preferences. Bytes that
// do not decode are an ordinary outcome and end the check; once something decodes, each later
// condition has to hold.
void chart_preferences_fuzz_archive(const std::string &bytes) {
  ZQ_Ref<KOF_String> archive(KOF_new_string(bytes));
  ZQ_Ref<EX_Preferences> decoded(EX_Preferences::EX_new_preferences_from_archive(archive.get()));
  if (!decoded) return;
  if (decoded->KOF_is_kind_of_class(EX_Main_Preferences::KOF_class_record())) {
    auto *main = static_cast<EX_Main_Preferences *>(decoded.get());
    main->EX_current_project_reference();
    main->EX_is_unique_project_short_name(main->EX_file_name());
    // The input carries at most 65535 archive bytes, so a count above 100000 would be more
    // references than there were bytes to describe them.
    if (main->EX_project_reference_count() > 100000) std::abort();
  }
  if (decoded->KOF_is_kind_of_class(EX_Graph_Preferences::KOF_class_record())) {
    auto *graph = static_cast<EX_Graph_Preferences *>(decoded.get());
    // However little the archive held, decoded graph preferences must have a nonzero
    // representation type, a title object and a chart type.
    if (graph->EX_representation_type() == 0 || !graph->EX_main_title() || !graph->EX_chart_type()) std::abort();
    graph->EX_should_sort_x_values();
  }
  // What was read writes and reads again as the same class.
  ZQ_Ref<KOF_String> again(EX_Preferences::EX_new_archive_of(decoded.get()));
  ZQ_Ref<EX_Preferences> back(EX_Preferences::EX_new_preferences_from_archive(again.get()));
  // The class records are compared by address. Only the class has to survive the round trip here;
  // the values are not compared.
  if (!back || back->get_KOF_class() != decoded->get_KOF_class()) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // The first byte is read as the selector below, so an empty input has to leave here.
  if (size == 0 || size > 1 << 16) return 0;
  ZQ_Autorelease_Scope pass;
  static bool quiet = [] {
    KOF_Console::get_KOF_shared_console()->set_KOF_printing_enabled(0);
    ZQP_set_system_log_sink([](const char *) {});
    return true;
  }();
  (void)quiet;
  const std::string bytes(reinterpret_cast<const char *>(data + 1), size - 1);
  if (data[0] == 0) {
    ZQ_Ref<EX_Configuration> record((new EX_Configuration)->KOF_init());
    // Whatever the bytes hold, including none at all, both types must end up as 0 or 1.
    record->EX_update_from_plist_bytes_length(bytes.data(), bytes.size());
    if (record->get_EX_configuration_type() > 1 || record->get_EX_export_tool_type() > 1) std::abort();
    return 0;
  }
  if (data[0] == 1) {
    chart_preferences_fuzz_archive(bytes);
    return 0;
  }
  auto root = ZQP_parse_plist(bytes.data(), bytes.size());
  // Bytes that are no property list are rejected input, not a failure.
  if (!root) return 0;
  ZQ_Ref<EX_Fetch_Dictionary> dictionary((new EX_Fetch_Dictionary)->EX_init_with_plist(std::move(root)));
  if (!dictionary) return 0;
  ZQ_Class *cls = chart_preferences_fuzz_class(data[0]);
  ZQ_Ref<EX_Graph_Preferences> preferences(static_cast<EX_Graph_Preferences *>(cls->KOF_alloc()));
  preferences->EX_init_with_file_name(nullptr);
  // Kept as a bare pointer, because the check after the fetch compares the object's identity, not
  // its text.
  KOF_String *title = preferences->EX_main_title();
  preferences->EX_update_from_fetch_dictionary(dictionary.get());
  // A fetch changes the title's content, never the object.
  if (preferences->EX_main_title() != title) std::abort();
  // The temporary reference lives until the end of the full expression, so the archive string is
  // still held while its text is being decoded.
  chart_preferences_fuzz_archive(KOF_text(ZQ_Ref<KOF_String>(EX_Preferences::EX_new_archive_of(preferences.get())).get()));
  return 0;
}
