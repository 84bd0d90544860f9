#include "pageview/statistics/dru_statistics_image_maker.h"

#include <atomic>

#include "foundation/core/kof_console.h"

ZQ_DEFINE_CLASS(DRU_Statistics_Image_Maker, DRU_Graph_Image_Maker, {}, {})

namespace {
std::atomic<void (*)()> dru_statistics_observer{nullptr};
}  // namespace

void DRU_Statistics_Image_Maker::set_DRU_statistics_observer(void (*observer)()) {
  dru_statistics_observer.store(observer);
}

void DRU_Statistics_Image_Maker::DRU_start_processor_statistics() {
  if (auto observer = dru_statistics_observer.load()) observer();
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  // A class-side report: the console's need-to-overload switch is
  // followed here as in its own report.
  if (!console->get_KOF_need_to_overload_printing()) {
    console->KOF_count_message();
    return;
  }
  console->KOF_report_opening_selector_class_note(
      KOF_note("Need to overload selector: "), KOF_selector_from_name("DRU_start_processor_statistics"),
      KOF_class_record(), KOF_note("The processor statistics are not built yet."));
}
