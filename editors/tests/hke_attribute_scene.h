// A page for the attribute and geometry panel tests: a root layer with a
// layer edit part (history on) on a page of a view, rectangles added to
// it, a user facility whose application companion notes every message,
// and the engine controls an inspector's outlets hold (behaviours and
// text fields made without a template).
#pragma once

#include "engine/canvas/hk_layer_content_index.h"
#include "engine/canvas/hk_layer_draw.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_color_well_behavior.h"
#include "engine/controls/hk_dial_behavior.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_slider_behavior.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/render/hk_page_point_mapping.h"
#include "foundation/collections/kof_float_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <string>
#include <vector>

// An application companion that keeps every message it is asked to show.
class HKET_Noting_Companion : public KOT_Application_Companion_Interface {
  ZQ_DECLARE_CLASS(HKET_Noting_Companion)
 public:
  // This list, places and watched_texts each gain one entry per report, so the same index in all
  // three describes the same message.
  std::vector<std::string> messages;
  // Plain pointers that keep nothing alive; compare them, but follow one only while its view still
  // exists.
  std::vector<ZQ_Root *> places;
  // A text field whose text is noted with each message (what it showed
  // when the message came).
  KOI_Text_Field *watched = nullptr;
  std::vector<std::string> watched_texts;
  void KOT_report_message_at_view(KOF_String *message, ZQ_Root *view) override {
    // A null message is noted as an empty string, which keeps the lists in step.
    messages.push_back(message ? message->KOF_utf8_value() : std::string());
    places.push_back(view);
    // The text is copied at the moment of the report, so a test can tell whether a field was put
    // back before or after the message was shown. With no watched field an empty string is noted.
    KOF_Widestring *text = watched ? watched->KOI_widestring_value() : nullptr;
    watched_texts.push_back(text ? text->KOF_utf8_value() : std::string());
  }
};

namespace hke_attribute_scene {

// Member order matters here. Members are destroyed from the last to the first, so the layer goes
// before the document, page, view and mapping it was connected to.
struct Attribute_Page {
  ZQ_Ref<HK_Page_Point_Mapping> mapping{(new HK_Page_Point_Mapping)->KOF_init()};
  ZQ_Ref<KOT_View_Master> view{(new KOT_View_Master)->KOF_init()};
  ZQ_Ref<KOT_Page_Layer> page{(new KOT_Page_Layer)->KOT_init_with_view_master(view.get())};
  ZQ_Ref<KOT_Document> document{(new KOT_Document)->KOF_init()};
  // Left empty at first and filled in the constructor, once the page is set up and the run mode
  // chosen.
  ZQ_Ref<HK_Layer> layer;
  ZQ_Ref<KOT_User_Facility> facility{static_cast<KOT_User_Facility *>((new KOT_User_Facility)->KOF_init())};
  HKET_Noting_Companion *companion = nullptr;  // the facility's
  // Plain pointers in the order of the add calls, so graphics[0] is the first one added.
  std::vector<KOT_Graphic_Master *> graphics;  // the layer's

  Attribute_Page() {
    // Both rectangles are 300 by 300, so a length in the data equals the same length in the view.
    // The maps are updated after both are set, because they depend on the two together.
    mapping->HK_set_data_rect({{0, 0}, {300, 300}});
    mapping->HK_set_view_rect({{0, 0}, {300, 300}});
    mapping->HK_update_maps();
    view->page_layer = page.get();
    page->set_KOT_document(document.get());
    page->set_KOT_does_use_history(100);
    KOT_set_run_mode(1);
    layer.reset(static_cast<HK_Layer *>(HK_Layer::HK_class_information()->HK_new_graphic_with_parent(nullptr)));
    // The cast gives null both for a missing edit part and for one of another kind, and either is
    // replaced by an HK_Layer_Edit.
    if (!dynamic_cast<HK_Layer_Edit *>(layer->edit_part)) {
      auto *made = (new HK_Layer_Edit)->KOT_init_with_master(layer.get());
      made->is_owned = 1;
      // The old part is released only if its flag says it is owned, and the new one carries the
      // same flag.
      if (layer->edit_part && layer->edit_part->is_owned) layer->edit_part->KOF_release();
      layer->set_KOT_edit_part(made);
    }
    layer->widget = view.get();
    auto *layer_draw = static_cast<HK_Layer_Draw *>(layer->draw_part);
    layer_draw->HK_add_subcoordinate(mapping.get());
    // Selects the mapping just added by taking the last index, which works even if the layer
    // already had others: with one there before, the index is 1.
    layer_draw->set_HK_current_subcoordinate_index(layer_draw->get_HK_subcoordinates()->length - 1);
    // Has to follow the edit part's replacement above, since layer_edit() casts without checking
    // the kind.
    layer_edit()->HK_ensure_edit_helpers();
    companion = static_cast<HKET_Noting_Companion *>((new HKET_Noting_Companion)->KOF_init());
    facility->set_KOT_application_companion(companion);  // the facility owns it
  }
  // Runs before the members are destroyed, so the view no longer points to the page when the page
  // is dropped.
  ~Attribute_Page() { view->page_layer = nullptr; }

  // The unchecked cast relies on the constructor having put an HK_Layer_Edit in place; a test that
  // swaps the part must keep that kind.
  HK_Layer_Edit *layer_edit() const { return static_cast<HK_Layer_Edit *>(layer->edit_part); }

  // A graphic of the kind (a rectangle by default) added to the layer.
  KOT_Graphic_Master *add(double x0, double y0, double x1, double y1, HK_Class_Information *kind = nullptr) {
    KOT_Graphic_Master *g =
        (kind ? kind : HK_Rectangle::HK_class_information())->HK_new_graphic_with_parent(layer.get());
    // The view and the mapping are connected before the frame is set, so the graphic is already
    // tied to its page when its geometry arrives.
    g->widget = view.get();
    auto *draw = static_cast<HK_Graphic_Draw *>(g->draw_part);
    draw->coordinate_mapping = mapping.get();
    // The frame goes to the source part, and the draw part then pulls it from there. Without the
    // pull the draw part would not have been told of the new frame.
    g->source_part->HK_set_frame(KOT_Rectangle{{x0, y0}, {x1, y1}});
    draw->HK_pull_source_data();
    auto *index = static_cast<HK_Layer_Content_Index *>(layer_edit()->get_HK_content_index());
    index->HK_register_graphic(g);
    // Done on every add, so the part lists take in the new graphic before the caller gets it.
    index->HK_rebuild_part_lists();
    graphics.push_back(g);
    return g;
  }

  static HK_Graphic_Style_Attributes *style_of(KOT_Graphic_Master *g) {
    // Null comes back if the draw part is of another kind or its attributes are not style
    // attributes, so callers should test the result.
    auto *draw = dynamic_cast<HK_Graphic_Draw *>(g->draw_part);
    return draw ? dynamic_cast<HK_Graphic_Style_Attributes *>(draw->get_HK_attributes()) : nullptr;
  }
  static KOT_Rectangle frame_of(KOT_Graphic_Master *g) { return g->bounds_part->get_KOT_frame_rectangle(); }
  // Gives 0 both for a graphic without an edit part and for one with no recorded steps.
  static uint32_t history_count(KOT_Graphic_Master *g) {
    return g->edit_part ? g->edit_part->KOT_history_step_count() : 0;
  }
};

// The controls an outlet holds.
inline HK_Stepper_Behavior *new_stepper() {
  // Like the other makers below, this passes no graphic and returns a plain pointer to a new
  // object, which the caller has to hold and release.
  return static_cast<HK_Stepper_Behavior *>((new HK_Stepper_Behavior)->HK_init_with_public_graphic(nullptr));
}
inline HK_Slider_Behavior *new_slider() {
  return static_cast<HK_Slider_Behavior *>((new HK_Slider_Behavior)->HK_init_with_public_graphic(nullptr));
}
inline HK_Color_Well_Behavior *new_well() {
  return static_cast<HK_Color_Well_Behavior *>((new HK_Color_Well_Behavior)->HK_init_with_public_graphic(nullptr));
}
inline HK_Button_Behavior *new_button() {
  return static_cast<HK_Button_Behavior *>((new HK_Button_Behavior)->HK_init_with_public_graphic(nullptr));
}
inline HK_Dial_Behavior *new_dial() {
  return static_cast<HK_Dial_Behavior *>((new HK_Dial_Behavior)->HK_init_with_public_graphic(nullptr));
}
inline HK_Popup_Button_Qualifier *new_popup(uint32_t items) {
  auto *popup = static_cast<HK_Popup_Button_Qualifier *>((new HK_Popup_Button_Qualifier)->KOF_init());
  // Titles count from 0, so new_popup(3) adds "Item 0", "Item 1" and "Item 2", and new_popup(0)
  // adds none.
  for (uint32_t i = 0; i < items; ++i) {
    ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("Item " + std::to_string(i)));
    popup->HK_add_item_with_title(title.get());
  }
  return popup;
}
// A text field reading numbers through a number validator.
inline KOI_Text_Field *new_number_field() {
  // One validator is made on first use, shared by all number fields and never released, so it
  // outlives every field that points to it.
  static KOT_Number_Validator *const numbers = (new KOT_Number_Validator)->KOF_init_with_value_kind(0);
  auto *field = static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init());
  field->set_KOI_formatter(numbers);  // not owned by the field
  return field;
}
inline KOI_Text_Field *new_text_field() { return static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init()); }
// Takes the root type that outlets are held as. The cast is unchecked, so the object must really
// be a KOI_Text_Field.
inline void type_into(ZQ_Root *field, const std::string &text) {
  ZQ_Ref<KOF_Widestring> typed((new KOF_Widestring)->KOF_init_from_utf8(text));
  static_cast<KOI_Text_Field *>(field)->KOI_update_to_widestring_value(typed.get());
}
inline std::string text_of(ZQ_Root *field) {
  KOF_Widestring *text = static_cast<KOI_Text_Field *>(field)->KOI_widestring_value();
  // A field without text reads as an empty string, so a test can't tell the two apart here.
  return text ? text->KOF_utf8_value() : std::string();
}
inline std::vector<float> lengths_of(KOF_Float_Array *pattern) {
  std::vector<float> out;
  // The pointer is tested before its length on each pass, so a null pattern gives an empty vector.
  for (uint32_t i = 0; pattern && i < pattern->length; ++i) out.push_back(pattern->KOF_float_array_element_at_index(i));
  return out;
}

}  // namespace hke_attribute_scene
