/*
 * Builds a one-page document in code and writes it to a path. The page filler makes each graphic
 * in the page's active layer, styles it, and registers it with a content index made for that
 * layer. The button is a group that holds its two faces, and it gets a public object so that it
 * can take events. The order matters towards the end: the layer rebuilds its part lists only after
 * the graphics are registered. Writing happens under a changed run mode, which is put back on both
 * ways out.
 */
#include "engine/public/hk_sample_web_book.h"

#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/public/zqpublic_controls.h"
#include "engine/public/zqpublic_graphic.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <string>

namespace {

void sample_web_report(const std::string &line) {
  // The length is passed along with the characters, so the text does not rely on a closing null.
  KOF_Console::get_KOF_shared_console()->KOF_print_characters(
      KOF_C_String{line.data(), static_cast<uint32_t>(line.size())});
}

// A graphic of the kind made in the layer, drawn with the layer's mapping.
KOT_Graphic_Master *sample_web_new(HK_Class_Information *kind, KOT_Graphic_Master *layer, KOT_Rectangle frame) {
  KOT_Graphic_Master *graphic = kind->HK_new_graphic_with_parent(layer);
  if (!graphic) return nullptr;
  if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part))
    if (auto *layer_draw = dynamic_cast<HK_Graphic_Draw *>(layer->draw_part))
      draw->coordinate_mapping = layer_draw->coordinate_mapping;
  if (graphic->edit_part) graphic->edit_part->does_draw_through_edit_part = 0;
  // The draw and edit parts may be absent, but the source part is used unchecked, so a kind passed
  // here must give its graphics one.
  graphic->source_part->HK_set_frame(frame);
  return graphic;
}

void sample_web_fill(KOT_Graphic_Master *graphic, KOT_Color_Record fill, KOT_Color_Record stroke) {
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part);
  // A draw part of another class, or one without attributes, leaves the graphic as it was.
  if (!draw || !draw->attributes) return;
  HK_Graphic_Attributes *a = draw->attributes;
  a->fill_mode = HK_FILL_WINDING;
  a->stroke_mode = 1;
  a->line_width = 2;
  if (a->fill_color) a->fill_color->color = fill;
  if (a->stroke_color) a->stroke_color->color = stroke;
  // The attributes were changed directly, so the draw part is told to pull its data again.
  graphic->draw_part->HK_pull_source_data();
}

KOT_Color_Record sample_web_color(float red, float green, float blue) {
  // Only the three colour channels vary; the other fields are the same for all colours of this
  // page.
  return KOT_Color_Record{0, red, green, blue, 1, 0, 0, -1};
}

void sample_web_fill_page(HK_Graphic_Document *document) {
  // The page is left as it is when the widget is not a view master or there is no page or active
  // layer to draw in.
  auto *master = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
  KOT_Page_Layer *page = master ? master->get_KOT_page_layer() : nullptr;
  auto *layer = page ? dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer()) : nullptr;
  if (!layer) return;
  // The index lives only as long as this function and registers the label, the shape and the
  // button in that order.
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  // The label.
  if (KOT_Font *font = KOT_User_Facility::KOT_shared_user_facility_of_kind(1)->get_KOT_font_cover()->KOT_font_named_utf8_size(
          "Helvetica", 28)) {
    const KOT_Rectangle frame{{72, 680}, {472, 712}};
    KOT_Graphic_Master *label = sample_web_new(HK_Label::HK_class_information(), layer, frame);
    if (auto *source = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr) {
      source->font = font;
      ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(HK_SAMPLE_WEB_LABEL_TEXT));
      source->HK_set_text_superscript_range(text.get(), {0, 0});
      source->HK_update_text_bounds(0);
      // Set again after the text bounds update, so the label ends with the chosen frame whatever
      // the update did to it.
      source->HK_set_frame(frame);
      label->draw_part->HK_pull_source_data();
      index->HK_register_graphic(label);
    }
  }
  // The shape.
  if (KOT_Graphic_Master *shape = sample_web_new(HK_Rectangle::HK_class_information(), layer, {{300, 480}, {540, 640}})) {
    sample_web_fill(shape, sample_web_color(0.1f, 0.35f, 0.85f), sample_web_color(0.1f, 0.2f, 0.5f));
    index->HK_register_graphic(shape);
  }
  // The toggle button: a group of two faces, the second shown when on.
  const KOT_Rectangle button_frame{{HK_SAMPLE_WEB_BUTTON_X, HK_SAMPLE_WEB_BUTTON_Y},
                                   {HK_SAMPLE_WEB_BUTTON_X + HK_SAMPLE_WEB_BUTTON_WIDTH,
                                    HK_SAMPLE_WEB_BUTTON_Y + HK_SAMPLE_WEB_BUTTON_HEIGHT}};
  // Rectangles are given as two corners, so the button runs from (72, 400) to (72 + 160, 400 + 60)
  // = (232, 460). The group and both faces share this frame, and switching faces therefore moves
  // nothing.
  KOT_Graphic_Master *button = sample_web_new(HK_Group::HK_class_information(), layer, button_frame);
  KOT_Graphic_Master *off = sample_web_new(HK_Rectangle::HK_class_information(), layer, button_frame);
  KOT_Graphic_Master *on = sample_web_new(HK_Rectangle::HK_class_information(), layer, button_frame);
  // The button needs the group and both faces; if one is missing, the work ends here with the
  // label and shape already registered.
  if (!button || !off || !on) return;
  sample_web_fill(off, sample_web_color(0.8f, 0.8f, 0.8f), sample_web_color(0.3f, 0.3f, 0.3f));
  sample_web_fill(on, sample_web_color(0.2f, 0.8f, 0.2f), sample_web_color(0.0f, 0.4f, 0.0f));
  HK_Graphic_List *faces = HK_graphic_list_of(button->source_part);
  if (!faces) return;
  // The order of the faces carries meaning: off goes in first and on second. They join the group's
  // list and are not registered with the index themselves; only the group is.
  for (KOT_Graphic_Master *face : {off, on}) {
    face->set_KOT_owning_graph(button);
    faces->HK_add_graphic(face);
  }
  // Done once both faces are in the list, so the group works out its geometry with them and its
  // draw part then pulls the result.
  button->source_part->HK_update_geometry();
  button->draw_part->HK_pull_source_data();
  ZQ_Ref<KOF_Widestring> name((new KOF_Widestring)->KOF_init_from_utf8(HK_SAMPLE_WEB_BUTTON_NAME));
  if (button->name_part) button->name_part->set_KOT_widget_name(name.get());
  index->HK_register_graphic(button);
  // The public objects: the button's (a toggle) and the layer's, which
  // hands pointer events to the control under the pointer.
  if (KOT_Graphic_Script *script = button->get_KOT_script_part()) {
    // The script part takes over the reference from new, so nothing is released here. The pointer
    // stays usable for the qualifier call because the script part now holds the object.
    auto *control = static_cast<ZQPUBLIC_Button *>((new ZQPUBLIC_Button)->init_HK_with_master(button));
    script->set_KOT_public_object(control);
    control->HK_ensure_event_qualifier();
  }
  if (KOT_Graphic_Script *script = layer->get_KOT_script_part()) {
    // A public object that the layer already has is kept.
    if (!script->get_KOT_public_object())
      script->set_KOT_public_object((new ZQPUBLIC_Layer)->init_HK_with_master(layer));
  }
  page->set_KOT_does_use_event_qualifiers(1);
  // Comes last, so the rebuilt lists take in the finished button and its public object.
  if (auto *hk_layer = dynamic_cast<HK_Layer *>(layer)) hk_layer->HK_rebuild_part_lists_recompute(1);
}

}  // namespace

HK_Graphic_Document *HK_new_sample_web_document() {
  // Comes before the page is filled, because the label looks up its font by name.
  HK_ensure_font_pool();
  HK_Graphic_Document *document = HK_new_white_page_document(HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT);
  if (document) sample_web_fill_page(document);
  return document;
}

uint8_t HK_write_sample_web_book(KOF_String *path) {
  if (!path || path->length == 0) return 0;
  // The run mode is shared beyond this function, so it is saved here and restored on both exits
  // below. A new return added between them must restore it too.
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(1);
  ZQ_Ref<HK_Graphic_Document> document(HK_new_sample_web_document());
  if (!document) {
    KOT_set_run_mode(saved_mode);
    sample_web_report("Sample web book could not be made.\n");
    return 0;
  }
  // Both marks are set before the write, so the writer meets a document and pages that count as
  // changed.
  document->KOTN_mark_all_pages_changed(0);
  document->KOTN_mark_changed();
  const uint8_t written = document->KOTN_write_document_to(path);
  KOT_set_run_mode(saved_mode);
  if (!written) sample_web_report("Sample web book could not be written at path: " + KOF_text(path) + "\n");
  return written;
}
