/*
 * Decorates the graphic of each series a chart maker fills: its description, the values and texts
 * of its point tag, and the kind of label shown. DRU_begin_series and DRU_end_series bracket a run
 * and reset the shared current values; DRU_note_series_graphic_index is called for each graphic in
 * between. That call lets a subclass load the current values for a data index, after which the
 * update steps copy them into the graphic. The values are borrowed pointers, so they must stay
 * valid until those steps have run.
 */
#include "pageview/charts/quorvel_code_attribute_qualifier.h"

#include "engine/kinds/hk_function.h"
#include "engine/kinds/hk_point_tag.h"
#include "engine/kinds/hk_scatter.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"

#include <string>

namespace {

// The point tag of a function or scatter graphic; when `make` is set and
// it has none, its edit part makes one.
HK_Point_List_Tag *point_tag_of(KOT_Graphic_Master *graphic, bool make) {
  if (!graphic) return nullptr;
  if (auto *draw = dynamic_cast<HK_Function_Draw *>(graphic->draw_part)) {
    auto *edit = dynamic_cast<HK_Function_Edit *>(graphic->edit_part);
    if (!draw->get_HK_point_tag() && make) {
      // The edit part is asked first; a graphic whose edit part is not of the function kind gets a
      // tag set straight on its draw part.
      if (edit) edit->HK_make_point_tag();
      else draw->set_HK_point_tag((new HK_Point_List_Tag)->HK_init_with_data_graphic(graphic));
    }
    // Read again after the making step, so that a tag just made is the one returned; without
    // `make` this can be nil.
    return draw->get_HK_point_tag();
  }
  if (auto *draw = dynamic_cast<HK_Scatter_Draw *>(graphic->draw_part)) {
    auto *edit = dynamic_cast<HK_Scatter_Edit *>(graphic->edit_part);
    if (!draw->get_HK_point_tag() && make) {
      if (edit) edit->HK_make_point_tag();
      else draw->set_HK_point_tag((new HK_Point_List_Tag)->HK_init_with_data_graphic(graphic));
    }
    return draw->get_HK_point_tag();
  }
  return nullptr;
}

}  // namespace

ZQ_DEFINE_CLASS(QuorvelCodeAttributeQualifier, ZQ_Root, {}, {})

QuorvelCodeAttributeQualifier *QuorvelCodeAttributeQualifier::KOF_init() {
  ZQ_Root::KOF_init();
  reset_current_values();
  return this;
}

// The label type goes back to KEEP, so a subclass that sets none leaves the tag's label kind
// alone.
void QuorvelCodeAttributeQualifier::reset_current_values() {
  current_graphic = nullptr;
  current_data_index = QC_NO_DATA_INDEX;
  description_string = nullptr;
  bubble_label_type = QC_BUBBLE_LABELS_KEEP;
  label_values = nullptr;
  label_values_length = 0;
  label_strings = nullptr;
  bubble_scale_factor = 0;
  label_values_minimum = 0;
  label_values_maximum = 0;
}

uint32_t QuorvelCodeAttributeQualifier::get_DRU_legend_position() { return QC_legend_position_type(); }
uint32_t QuorvelCodeAttributeQualifier::get_DRU_trend_type() { return QC_trend_type(); }
void QuorvelCodeAttributeQualifier::DRU_begin_series() { QC_start_update_graphics(); }
void QuorvelCodeAttributeQualifier::DRU_end_series() { QC_end_update_graphics(); }

void QuorvelCodeAttributeQualifier::DRU_note_series_graphic_index(KOT_Graphic_Master *graphic, uint32_t index) {
  current_graphic = graphic;
  // The graphic's own index, so that series without data of their own are
  // told apart ("Graphic 1", "Graphic 2", ...); subclasses may refine it.
  current_data_index = index;
  // The subclass hook comes first, since the steps below read what it sets. The values step must
  // also come before the switch: it can make the point tag, which the VALUES and NONE cases look
  // up without making one.
  QC_update_current_data_at_data_index(index);
  QC_update_description();
  QC_update_label_values();
  switch (bubble_label_type) {
    case QC_BUBBLE_LABELS_TEXTS:
      QC_update_label_strings();
      break;
    case QC_BUBBLE_LABELS_VALUES:
      if (HK_Point_List_Tag *tag = point_tag_of(graphic, false)) tag->set_HK_listing_label_kind(HK_TAG_LABEL_VALUE);
      break;
    case QC_BUBBLE_LABELS_NONE:
      if (HK_Point_List_Tag *tag = point_tag_of(graphic, false)) tag->set_HK_listing_label_kind(HK_TAG_LABEL_NONE);
      break;
    default:
      break;
  }
}

void QuorvelCodeAttributeQualifier::DRU_copy_description_into_at_index(KOF_Widestring *text, uint32_t index) {
  KOF_String *description = QC_description_at_data_index(index);
  // Without a description for the index the text is left as it was, not emptied.
  if (text && description) text->KOF_set_from_utf8(KOF_view(description));
}

uint32_t QuorvelCodeAttributeQualifier::QC_legend_position_type() { return 0; }
uint32_t QuorvelCodeAttributeQualifier::QC_trend_type() { return 0; }
// An override that does not call this one must reset the current values itself, or those of an
// earlier run carry over.
void QuorvelCodeAttributeQualifier::QC_start_update_graphics() { reset_current_values(); }
void QuorvelCodeAttributeQualifier::QC_end_update_graphics() { reset_current_values(); }
KOF_String *QuorvelCodeAttributeQualifier::QC_description_at_data_index(uint32_t) { return nullptr; }
void QuorvelCodeAttributeQualifier::QC_update_current_data_at_data_index(uint32_t) {}

void QuorvelCodeAttributeQualifier::QC_update_description() {
  if (!current_graphic || !current_graphic->get_KOT_name_part()) return;
  // An absent or empty description falls back to a number counted from one: index 0 gives "Graphic
  // 1". The sum is made in 64 bits, so index 4294967295 gives 4294967296 and does not wrap to 0.
  std::string text = description_string && description_string->length
                         ? std::string(KOF_view(description_string))
                         : "Graphic " + std::to_string(uint64_t(current_data_index) + 1);
  ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init_from_utf8(text.c_str()));
  current_graphic->get_KOT_name_part()->set_KOT_widget_description(wide.get());
}

void QuorvelCodeAttributeQualifier::QC_update_label_values() {
  if (label_values && label_values_length > 0) {
    HK_Point_List_Tag *tag = point_tag_of(current_graphic, true);
    if (!tag) return;
    if (!tag->tag_values) tag->tag_values = static_cast<KOF_Double_Array *>((new KOF_Double_Array)->KOF_init());
    // Emptied before the append, so a refill replaces: 3 values after an earlier 5 leave 3, not 8.
    tag->tag_values->set_KOF_length(0);
    tag->set_HK_tag_scale_factor(bubble_scale_factor);
    tag->set_HK_tag_value_minimum(label_values_minimum);
    tag->set_HK_tag_value_maximum(label_values_maximum);
    for (uint32_t i = 0; i < label_values_length; ++i) tag->tag_values->KOF_double_array_append_element(label_values[i]);
    return;
  }
  // Without values no tag is made; an existing one loses its old values and goes back to scale
  // 1.0.
  if (HK_Point_List_Tag *tag = point_tag_of(current_graphic, false)) {
    if (tag->tag_values) tag->tag_values->set_KOF_length(0);
    tag->set_HK_tag_scale_factor(1.0);
  }
}

void QuorvelCodeAttributeQualifier::QC_update_label_strings() {
  // Nil and an empty list differ: nil clears the texts already in the tag, while a list of length
  // 0 returns below and leaves them.
  if (!label_strings) {
    if (HK_Point_List_Tag *tag = point_tag_of(current_graphic, false))
      if (tag->tag_texts) tag->tag_texts->set_KOF_length(0);
    return;
  }
  if (label_strings->length == 0) return;
  HK_Point_List_Tag *tag = point_tag_of(current_graphic, true);
  if (!tag) return;
  if (!tag->tag_texts) tag->tag_texts = static_cast<KOF_Widestring_List *>((new KOF_Widestring_List)->KOF_init());
  tag->tag_texts->set_KOF_length(0);
  tag->set_HK_listing_label_kind(HK_TAG_LABEL_TEXT);
  for (uint32_t i = 0; i < label_strings->length; ++i) {
    auto *text = static_cast<KOF_String *>(label_strings->elements[i]);
    ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init());
    // A nil entry still appends an empty wide string, so that the texts after it keep their
    // positions.
    if (text) wide->KOF_set_from_utf8(KOF_view(text));
    tag->tag_texts->KOF_widestring_list_append_element(wide.get());
  }
}
