/*
 * Supplies the fallback bodies of the part interfaces: each reports its selector as needing an
 * overload and, where it has a result, returns a neutral value. They hold no state.
 */
#include "toolkit/model/parts/kot_part_interfaces.h"

#include "toolkit/model/internal/kot_part_support.h"

namespace {
// Gets no object, so the selector alone tells which operation was reached; each caller must spell
// its own name correctly.
void missing(ZQ_Selector selector) { kot_report_overload(selector, nullptr, "This method always needs to be overloaded."); }
}  // namespace

KOF_Name_Table *KOT_Widget_Interface::get_KOT_key_name_table() {
  missing(ZQ_SEL("get_KOT_key_name_table"));
  return nullptr;
}
KOF_Name_Table *KOT_Widget_Interface::get_KOT_graphic_name_table() {
  missing(ZQ_SEL("get_KOT_graphic_name_table"));
  return nullptr;
}
uint32_t KOT_Widget_Interface::get_KOT_standard_class_name_key() {
  missing(ZQ_SEL("get_KOT_standard_class_name_key"));
  // These identifiers are table indices, so the fallback is KOF_NOT_FOUND rather than 0, which
  // would read as an index.
  return KOF_NOT_FOUND;
}
uint32_t KOT_Widget_Interface::get_KOT_preferred_class_name_key() {
  missing(ZQ_SEL("get_KOT_preferred_class_name_key"));
  return KOF_NOT_FOUND;
}
uint32_t KOT_Widget_Interface::get_KOT_widget_standard_class_name_key() {
  missing(ZQ_SEL("get_KOT_widget_standard_class_name_key"));
  return KOF_NOT_FOUND;
}
uint32_t KOT_Widget_Interface::get_KOT_widget_preferred_class_name_key() {
  missing(ZQ_SEL("get_KOT_widget_preferred_class_name_key"));
  return KOF_NOT_FOUND;
}
uint32_t KOT_Widget_Interface::get_KOT_widget_name_key() {
  missing(ZQ_SEL("get_KOT_widget_name_key"));
  return KOF_NOT_FOUND;
}
uint32_t KOT_Widget_Interface::get_KOT_widget_description_key() {
  missing(ZQ_SEL("get_KOT_widget_description_key"));
  return KOF_NOT_FOUND;
}
uint32_t KOT_Widget_Interface::get_KOT_layer_name_key() {
  missing(ZQ_SEL("get_KOT_layer_name_key"));
  return KOF_NOT_FOUND;
}
ZQ_Root *KOT_Widget_Interface::KOT_page_layer_document() {
  missing(ZQ_SEL("KOT_page_layer_document"));
  // Null is also the regular answer for a view without a page layer document; only the report
  // tells the two apart.
  return nullptr;
}

uint64_t KOT_Document_Counter::KOT_next_object_identifier() {
  missing(ZQ_SEL("KOT_next_object_identifier"));
  // The same value every time, so distinct identifiers depend on an override.
  return 0;
}

uint32_t KOT_Pixel_Image::get_KOT_pixel_width() {
  missing(ZQ_SEL("get_KOT_pixel_width"));
  return 0;
}
uint32_t KOT_Pixel_Image::get_KOT_pixel_height() {
  missing(ZQ_SEL("get_KOT_pixel_height"));
  return 0;
}

void KOT_Image_Drawing_Context::KOT_draw_image_kind_flag_size_rect(ZQ_Root *, uint32_t, uint8_t,
                                                                    KOT_Point, KOT_Rectangle) {
  // The selector has one colon for each of the five parameters; a changed signature needs both
  // adjusted.
  missing(ZQ_SEL("KOT_draw_image:kind:flag:size:rect:"));
}

uint32_t KOT_Public_Resize_Handler::KOT_auto_resize_from_container_bounds_to_container_bounds(
    KOT_Rectangle, KOT_Rectangle) {
  missing(ZQ_SEL("KOT_auto_resize_from_container_bounds:to_container_bounds:"));
  // This answer leaves the resize to the container part, so a handler without an override does not
  // block it.
  return KOT_PUBLIC_RESIZE_COMPUTE;
}
