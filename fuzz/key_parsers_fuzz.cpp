// Fuzzes the makers' key parsers on arbitrary request text: the series in
// the line and counted formats (through "data_values" and the numbered and
// axis families), labels and legends, colour maps and 3-D grids. Data
// references stay inside a configuration folder that does not exist and no
// parser is given a URL fetcher, so nothing outside is read.
#include "arrays/families/kog_point_array.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "pageview/charts/dru_key_parsers.h"
#include "pageview/core/dru_image_maker.h"
#include "pageview/core/dru_page_view_request.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  static DRU_Page_View_Request *request = (new DRU_Page_View_Request)->KOF_init();
  static DRU_Image_Maker *maker = [] {
    DRU_Image_Maker *made = (new DRU_Image_Maker)->init_DRU_with_request(request);
    ZQ_Ref<KOF_String> folder(KOF_new_string("/nonexistent/dru_fuzz_configuration"));
    made->set_DRU_configuration_folder(folder.get());
    return made;
  }();
  static DRU_Function_Data_Parser *function = static_cast<DRU_Function_Data_Parser *>(
      (new DRU_Function_Data_Parser)->KOF_init()->init_DRU_with_image_maker(maker));
  static DRU_Scatter_Data_Parser *scatter = static_cast<DRU_Scatter_Data_Parser *>(
      (new DRU_Scatter_Data_Parser)->KOF_init()->init_DRU_with_image_maker(maker));
  static DRU_Color_Map_Parser *maps =
      static_cast<DRU_Color_Map_Parser *>((new DRU_Color_Map_Parser)->KOF_init()->init_DRU_with_image_maker(maker));
  static DRU_Grid3D_Parser *grid =
      static_cast<DRU_Grid3D_Parser *>((new DRU_Grid3D_Parser)->KOF_init()->init_DRU_with_image_maker(maker));

  // The text form: a 128-byte header, then the keys.
  const uint8_t mode = data[0];
  std::string payload(128, '\0');
  payload[0] = '1';
  payload[1] = '1';
  payload[2] = 2;
  if (mode & 1) payload += "data_format_type=1&";
  payload.append(reinterpret_cast<const char *>(data + 1), size - 1);
  ZQ_Ref<KOF_Bytes> bytes((new KOF_Bytes)->KOF_bytes_init_with_elements_count(
      reinterpret_cast<const uint8_t *>(payload.data()), uint32_t(payload.size())));
  request->NEV_read_input(bytes.get());

  DRU_Two_Axis_Data_Parser *parser = mode & 2 ? static_cast<DRU_Two_Axis_Data_Parser *>(scatter) : function;
  parser->DRU_parse_keys();
  ZQ_Ref<KOF_Object_Array> series((new KOF_Object_Array)->KOF_init());
  parser->DRU_parse_data_into(series.get());
  parser->DRU_parse_axis_data_into_axis(series.get(), 0);
  parser->DRU_parse_axis_data_into_axis(series.get(), 1);
  // Every series is a point array whose points fit its storage.
  for (uint32_t i = 0; i < series->length; ++i) {
    auto *points = static_cast<KOG_Point_Array *>(series->elements[i]);
    if (!points || points->count > points->get_KOF_capacity()) std::abort();
  }
  ZQ_Ref<KOF_Object_Array> texts((new KOF_Object_Array)->KOF_init());
  parser->DRU_collect_legends_into(texts.get());
  parser->DRU_collect_labels_into(texts.get());
  if (texts->length > 2 * DRU_TEXT_HIGHEST_INDEX) std::abort();

  maps->DRU_parse_keys();
  for (const KOT_Component_Record &color :
       {maps->get_DRU_color_11(), maps->get_DRU_color_12(), maps->get_DRU_color_21(), maps->get_DRU_color_22()}) {
    if (!(color.component_1 >= 0 && color.component_1 <= 1 && color.component_4 >= 0 && color.component_4 <= 1))
      std::abort();
  }
  grid->set_DRU_default_grid_length(mode >> 2);
  grid->DRU_parse_keys();
  return 0;
}
