// Fuzzes the chart tasks' table sources and chart-code constructors: the
// first byte picks a table source over a fresh data set, then each command
// (operation, column, row, text length, text) decodes a cell text, removes,
// empties or inserts cells, rows and columns, or closes a change; at the end
// the data set is written through the constructor's number lists with grid
// lengths taken from the input. Nothing may read or write outside the data
// sets' storage, and no edit may grow a table past its row cap.
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "platform/log/zqp_system_log.h"
#include "tasks/data/ex_array_data.h"
#include "tasks/data/ex_dictionary_constructor.h"
#include "tasks/data/ex_fit_data.h"
#include "tasks/data/ex_histogram_data.h"
#include "tasks/data/ex_points_data.h"
#include "tasks/data/ex_value_data.h"
#include "tasks/tables/ex_point_tables.h"
#include "tasks/tables/ex_value_tables.h"

#include <cstdlib>
#include <string>

namespace {

// Given to the tables as their row limit at first use. The check after each command allows four
// times as many points, 16384.
constexpr uint32_t k_row_cap = 4096;

// Members are destroyed in reverse order, so the table is released before the data set it was
// pointed at.
struct Subject {
  ZQ_Ref<EX_Data> data;
  ZQ_Ref<EX_Elemental_Table_Data> table;
};

// Builds a data set and the table over it. The factory class matters only for array data sets, and
// it is set before the table is attached; for the others it stays null and unused.
template <class Table, class Data>
Subject make(ZQ_Class *factory = nullptr) {
  Subject s;
  s.data = ZQ_Ref<EX_Data>((new Data)->KOF_init());
  s.data->set_EX_does_make_example_points(0);
  if (auto *array = dynamic_cast<EX_Array_Data *>(s.data.get())) array->set_EX_factory_class(factory);
  s.table = ZQ_Ref<EX_Elemental_Table_Data>((new Table)->KOF_init());
  s.table->set_EX_task_data(s.data.get());
  return s;
}

// The byte wraps over twelve pairings: 14 gives 2, the map table, and a remainder of 11 falls to
// the default. Array data sets also name the class of their members.
Subject subject(uint8_t pick) {
  switch (pick % 12) {
    case 0: return make<EX_Density_Table_Data, EX_Density_Data>();
    case 1: return make<EX_Z_Values_Table_Data, EX_Z_Values_Data>();
    case 2: return make<EX_Map_Table_Data, EX_Map_Data>();
    case 3: return make<EX_Scalars_Array_Table_Data, EX_Array_Data>(EX_Scalars_Data::KOF_class_record());
    case 4: return make<EX_Histograms_Table_Data, EX_Histogram_Array_Data>(EX_Histogram_Data::KOF_class_record());
    case 5: return make<EX_Labels_Array_Table_Data, EX_Array_Data>(EX_Labels_Data::KOF_class_record());
    case 6: return make<EX_Bar_Table_Data, EX_Bar_Data>(EX_Scalars_Data::KOF_class_record());
    case 7: return make<EX_LeastSquares_Table_Data, EX_LeastSquares_Data>();
    case 8: return make<EX_Polynomial_Table_Data, EX_Polynomial_Data>();
    case 9: return make<EX_3D_Points_Table_Data, EX_3D_Points_Data>();
    case 10: return make<EX_2D_Points_Array_Table_Data, EX_Array_Data>(EX_2D_Points_Data::KOF_class_record());
    default: return make<EX_Error_Bars_Table_Data, EX_Error_Bars_Data>(EX_2D_Points_Data::KOF_class_record());
  }
}

// The first cast that matches decides which keyed lists are written. The grid lengths come from
// the input and not from the number of values stored, so a nearly empty data set can claim 255 by
// 255 by 255, or 16581375 cells, far above the constructor's cap of 65536.
void write_out(EX_Dictionary_Constructor *c, EX_Data *data, const uint8_t *lengths) {
  if (auto *grid = dynamic_cast<EX_Z_Values_Data *>(data)) {
    grid->set_EX_x_length(lengths[0]);
    grid->set_EX_y_length(lengths[1]);
    c->EX_append_key_from_z_values_data("data_values", grid);
  } else if (auto *density = dynamic_cast<EX_Density_Data *>(data)) {
    density->set_EX_x_length(lengths[0]);
    density->set_EX_y_length(lengths[1]);
    density->set_EX_z_length(lengths[2]);
    c->EX_append_key_from_density_data("data_values", density);
    // A z length below 7 gives a layer index equal to that length, such as 3 for 3, while 8 gives
    // layer 1. Layers both inside the grid and at its end are asked for.
    c->EX_append_key_from_density_data_z_index("layer", density, lengths[2] % 7);
  } else if (auto *scalars = dynamic_cast<EX_Scalars_Data *>(data)) {
    c->EX_append_key_from_scalar_data("data_values", scalars);
  } else if (auto *points = dynamic_cast<EX_2D_Points_Data *>(data)) {
    c->EX_append_key_from_2D_points_data("data_1", points);
  } else if (auto *points3 = dynamic_cast<EX_3D_Points_Data *>(data)) {
    c->EX_append_key_from_3D_points_data("data_1", points3);
  }
  // Runs for every subject, including those that matched none of the casts above.
  data->EX_append_to_constructor(c);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size) {
  // Four bytes are needed before any command: the subject's pick and the three lengths.
  if (size < 4 || size > 1 << 14) return 0;
  ZQ_Autorelease_Scope pass;
  static bool quiet = [] {
    KOF_Console::get_KOF_shared_console()->set_KOF_printing_enabled(0);
    ZQP_set_system_log_sink([](const char *) {});
    EX_set_table_row_cap(k_row_cap);
    EX_set_constructor_cell_cap(1 << 16);
    return true;
  }();
  (void)quiet;

  Subject s = subject(bytes[0]);
  // The low bit of byte 1 picks the element type, and the same byte is also the x length, so an
  // odd x length goes with type 2.
  s.table->set_HK_table_element_type(bytes[1] & 1 ? 2 : 1);
  const uint8_t *lengths = bytes + 1;
  size_t at = 4;
  // Each pass needs a four-byte header and moves on by at least four bytes, so the loop ends; a
  // shorter tail is ignored.
  while (at + 4 <= size) {
    uint8_t op = bytes[at], column = bytes[at + 1] % 44;
    uint32_t row = bytes[at + 2];
    // The loop condition keeps this subtraction from going below zero. A length byte of 40 asks
    // for 8 characters, but with 5 bytes left the text has 5.
    size_t length = std::min<size_t>(bytes[at + 3] % 32, size - at - 4);
    std::string text(reinterpret_cast<const char *>(bytes + at + 4), length);
    at += 4 + length;
    uint64_t index = HK_table_index(column, row);
    EX_Elemental_Table_Data *t = s.table.get();
    // Commands come in any order, so a change or a column edit can be closed without being opened,
    // or opened twice.
    switch (op % 14) {
      case 0: t->HK_will_change_data(3); break;
      case 1: t->HK_did_change_data(3); break;
      case 2: t->HK_begin_editing_column(column); break;
      case 3: t->HK_end_editing_column(); break;
      case 4: {
        KOF_String *cell = KOF_new_string(text);
        // The decoder reports how much of the text it used, which can never be more than it was
        // given.
        uint32_t used = t->HK_decode_string_into_element_at(cell, index);
        cell->KOF_release();
        if (used > length) std::abort();
        break;
      }
      case 5: t->HK_decode_string_into_element_at(nullptr, index); break;
      // The operation byte also supplies the first argument: 6 gives 1, 34 gives 2 and 20 gives 3,
      // though all three reach this case.
      case 6: t->HK_clear_element_at(1 + op % 3, index); break;
      case 7: t->HK_clear_row_at_index(1 + op % 3, row); break;
      case 8: t->HK_clear_column_at_index(1 + op % 3, column); break;
      case 9: t->HK_insert_element_at(1, index); break;
      // The signed reading gives negative values too: 10 stores 2.5, while 150 becomes -106 and
      // stores -26.5.
      case 10: t->HK_replace_element_at_with_double(index, double(int8_t(op)) / 4); break;
      case 11: {
        ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init());
        // The text is raw input, so it need not be well-formed UTF-8.
        wide->KOF_set_from_utf8(text);
        t->HK_replace_element_at_with_string(index, wide.get());
        break;
      }
      case 12: {
        ZQ_Ref<KOF_Widestring> out((new KOF_Widestring)->KOF_init());
        t->HK_begin_reading_column(column);
        t->HK_copy_element_widestring(out.get(), index);
        t->HK_end_reading_column();
        break;
      }
      default: t->HK_clear_data(1); break;
    }
    // Checked after each command rather than once at the end, so a failure stops at the command
    // that caused it.
    if (s.data->get_EX_points_count() > k_row_cap * 4) std::abort();
  }
  // Closes a change the commands may have left open, before the data set is written out.
  s.table->HK_did_change_data(3);

  ZQ_Ref<EX_Dictionary_Constructor> c((new EX_Dictionary_Constructor)->KOF_init());
  write_out(c.get(), s.data.get(), lengths);
  ZQ_Ref<EX_HTML_Dictionary_Constructor> page((new EX_HTML_Dictionary_Constructor)->KOF_init());
  page->QC_reset();
  // The same data and lengths go through the HTML constructor as well, between its reset and its
  // finish.
  write_out(page.get(), s.data.get(), lengths);
  page->EX_finish_html();
  return 0;
}
