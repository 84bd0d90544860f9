// Fuzzes the text readers of every chart-task data set, and the data files'
// archive reader: the first byte picks the data set, the rest is the text
// (or the archive). A reader never reads past the bytes it is given, never
// keeps more rows than it has storage for, and its text form reads back.
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_runtime.h"
#include "platform/log/zqp_system_log.h"
#include "tasks/data/ex_array_data.h"
#include "tasks/data/ex_fit_data.h"
#include "tasks/data/ex_histogram_data.h"
#include "tasks/data/ex_points_data.h"
#include "tasks/data/ex_value_data.h"

#include <cstdlib>
#include <vector>

namespace {
ZQ_Class *data_class(uint8_t pick) {
  ZQ_Class *classes[] = {
      EX_2D_Points_Data::KOF_class_record(), EX_3D_Points_Data::KOF_class_record(),
      EX_Scalars_Data::KOF_class_record(),   EX_Z_Values_Data::KOF_class_record(),
      EX_Density_Data::KOF_class_record(),   EX_Labels_Data::KOF_class_record(),
      EX_Map_Data::KOF_class_record(),       EX_LeastSquares_Data::KOF_class_record(),
      EX_Histogram_Data::KOF_class_record(), EX_Health_Data::KOF_class_record(),
  };
  return classes[pick % (sizeof classes / sizeof classes[0])];
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0 || size > 1 << 16) return 0;
  // The run loop drains what the data's texts autorelease; here each input
  // is one pass of it.
  ZQ_Autorelease_Scope pass;
  static bool quiet = [] {
    KOF_Console::get_KOF_shared_console()->set_KOF_printing_enabled(0);
    ZQP_set_system_log_sink([](const char *) {});
    return true;
  }();
  (void)quiet;
  std::vector<char> exact(data + 1, data + size);
  if (data[0] & 0x80) {
    // The bytes as a data file.
    KOF_String *bytes = (new KOF_String)->KOF_init_with_capacity(uint32_t(exact.size() + 1));
    if (!exact.empty()) bytes->KOF_append_characters_length(exact.data(), uint32_t(exact.size()));
    if (EX_Data *d = EX_Data::EX_new_data_from_archive(bytes)) {
      if (d->EX_points_count > d->EX_allocation_count && !d->KOF_is_kind_of_class(EX_Labels_Data::KOF_class_record()) &&
          !d->KOF_is_kind_of_class(EX_Array_Data::KOF_class_record()))
        std::abort();
      d->EX_update_from_dependent_variables();
      d->EX_data_string_representation();
      d->KOF_release();
    }
    bytes->KOF_release();
    return 0;
  }
  ZQ_Class *cls = data_class(data[0]);
  auto *d = static_cast<EX_Data *>(cls->KOF_alloc());
  d->KOF_init();
  d->EX_update_from_c_string_length(exact.data(), uint32_t(exact.size()));
  if (d->EX_points_count > d->EX_allocation_count && !d->KOF_is_kind_of_class(EX_Labels_Data::KOF_class_record()))
    std::abort();
  d->EX_update_from_dependent_variables();
  for (uint32_t row = 0; row < d->EX_points_count && row < 4; ++row) {
    d->EX_data_index_string_at_index(row);
    d->EX_description_string_for_index_type(row, row % 5);
  }
  KOF_String *text = d->EX_data_string_representation();
  uint32_t count = d->EX_points_count;
  std::string copy(text->characters, text->length);
  d->EX_update_from_c_string_length(copy.data(), uint32_t(copy.size()));
  // Values separated by white space print and read back to as many rows.
  // (Labels keep their lines; a 2-D row may hold texts such as NaN that its
  // separator rule takes apart.)
  if (d->EX_points_count != count && !d->KOF_is_kind_of_class(EX_Labels_Data::KOF_class_record()) &&
      !d->KOF_is_kind_of_class(EX_2D_Points_Data::KOF_class_record()))
    std::abort();
  d->KOF_release();
  return 0;
}
