// The books of the end-to-end page checks that go through the graph, shape
// and page inspectors: each book is changed through an inspector's
// controls, saved, opened again and its pages drawn here as
// <folder>/<name>_page<N>_reference.png (page 1 also as
// <folder>/<name>_reference.png). Books the server is asked for more than
// page 1 of list their fetches in <folder>/<name>.fetches, one a line:
//   <query item> <requested size> <expected width> <expected height> <reference.png|missing>
// Each change is checked here first: it must change enough pixels by more
// than a small channel slack (grid lines are faint) to be seen, and the
// served page is then held to half the fewest pixels any one change moved,
// so that a served page matching the reference has every change.
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/graphs/hke_axis_auto_scaler_editor_surrogate.h"
#include "editors/graphs/hke_graph_auto_scaler_editors.h"
#include "editors/graphs/hke_graph_tab_editors.h"
#include "editors/graphs/hke_multiple_coordinate_graph_editor.h"
#include "editors/graphs/hke_single_coordinate_graph_editor.h"
#include "editors/shapes/hke_effects_editor.h"
#include "editors/shapes/hke_expert_editor.h"
#include "editors/shapes/hke_history_editors.h"
#include "editors/view/hke_graphic_view_editor.h"
#include "editors/view/hke_pages_table.h"
#include "engine/axes/hk_linear_autoscaler.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_color_well_behavior.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_graphic_view.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/documents/hk_sample_graph_book.h"
#include "engine/documents/hk_user_facilities.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/graphs/hk_multiple_coordinate_graph.h"
#include "engine/graphs/hk_multiple_coordinate_graph_assembler.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "platform/images/zqp_images.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_link.h"
#include "toolkit/documents/kot_print_info.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// What the served page's check allows by default: fewer than one pixel in
// 200 with a channel more than 48 apart. Changes are measured with a
// channel slack of 16, and must move at least 40 pixels.
constexpr int hke_ib_default_slack = 48;
constexpr int hke_ib_strict_slack = 16;
constexpr uint64_t hke_ib_fewest_changed = 40;

uint64_t hke_ib_allowed(const ZQP_Bitmap &bitmap) { return uint64_t(bitmap.width) * bitmap.height / 200; }

uint64_t hke_ib_pixels_apart(const ZQP_Bitmap &a, const ZQP_Bitmap &b, int slack = hke_ib_default_slack) {
  if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size()) return ~uint64_t(0);
  uint64_t apart = 0;
  for (size_t i = 0; i + 3 < a.pixels.size(); i += 4)
    for (int k = 0; k < 4; ++k)
      if (std::abs(int(a.pixels[i + k]) - int(b.pixels[i + k])) > slack) {
        ++apart;
        break;
      }
  return apart;
}

bool hke_ib_fail(const char *what) {
  std::fprintf(stderr, "%s\n", what);
  return false;
}

ZQ_Ref<HK_Graphic_Document> hke_ib_open(const std::string &path) {
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(path.c_str());
  ZQ_Ref<HK_Graphic_Document> document(
      dynamic_cast<HK_Graphic_Document *>(KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5)));
  if (document) document->set_KOTN_is_read_only(0);
  return document;
}

KOT_View_Master *hke_ib_view(HK_Graphic_Document *document) {
  return document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
}

HK_Layer *hke_ib_layer(HK_Graphic_Document *document) {
  KOT_View_Master *view = hke_ib_view(document);
  return view ? dynamic_cast<HK_Layer *>(view->get_KOT_page_layer()->get_KOT_active_layer()) : nullptr;
}

// The page's own size, points.
void hke_ib_page_size(HK_Graphic_Document *document, uint32_t *width, uint32_t *height) {
  KOT_View_Master *view = hke_ib_view(document);
  auto *coordinates = view ? dynamic_cast<KOT_Coordinate_Layer *>(view->get_KOT_coordinate_layer()) : nullptr;
  const KOT_Rectangle r = coordinates ? coordinates->get_KOT_view_rectangle() : KOT_Rectangle{};
  *width = uint32_t(r.maximum.x - r.minimum.x + 0.5);
  *height = uint32_t(r.maximum.y - r.minimum.y + 0.5);
}

ZQP_Bitmap hke_ib_pixels(HK_Graphic_Document *document, uint32_t page, uint32_t width = HK_SAMPLE_PAGE_WIDTH,
                         uint32_t height = HK_SAMPLE_PAGE_HEIGHT) {
  ZQP_Bitmap bitmap;
  HK_draw_document_page_pixels(document, page, width, height, &bitmap);
  return bitmap;
}

// The page recording undo steps, as in a document window.
void hke_ib_record_history(HK_Graphic_Document *document) {
  if (KOT_View_Master *view = hke_ib_view(document)) view->get_KOT_page_layer()->set_KOT_does_use_history(HKE_HISTORY_RECORDING_ON);
}

// One undo of the graphic's newest step, as its History menu goes back:
// the live state kept as "Last State", then the step before it applied.
bool hke_ib_undo(KOT_Graphic_Master *graphic) {
  KOT_Graphic_Edit *edit = graphic ? graphic->get_KOT_edit_part() : nullptr;
  if (!edit) return false;
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("Last State"));
  if (!edit->HK_record_history_type(title.get(), 2)) return false;
  return edit->HK_apply_history_step_mode(edit->KOT_history_step_count() - 2, 1) != 0;
}

bool hke_ib_write_png(const ZQP_Bitmap &bitmap, const std::string &path) {
  std::vector<uint8_t> bytes;
  if (!ZQP_image_write(bitmap, ZQP_IMAGE_PNG, ZQP_Image_Write_Options{}, &bytes) || bytes.empty()) return false;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

// Controls the inspectors are given in place of their layouts' views.
struct HKE_IB_Controls {
  std::vector<ZQ_Ref<ZQ_Root>> kept;
  ZQ_Ref<KOT_Number_Validator> numbers{(new KOT_Number_Validator)->KOF_init_with_value_kind(0)};
  template <class T>
  T *keep(T *made) {
    kept.emplace_back(made);
    return made;
  }
  HK_Button_Behavior *button(uint8_t state = 0) {
    auto *made = keep(static_cast<HK_Button_Behavior *>((new HK_Button_Behavior)->KOF_init()));
    made->set_HK_stored_state(state);
    return made;
  }
  HK_Popup_Button_Qualifier *popup(uint32_t items) {
    auto *made = keep(static_cast<HK_Popup_Button_Qualifier *>((new HK_Popup_Button_Qualifier)->KOF_init()));
    for (uint32_t i = 0; i < items; ++i) made->HK_add_item();
    return made;
  }
  KOI_Text_Field *field(bool number = false) {
    auto *made = keep(static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init()));
    if (number) made->KOI_update_to_format_type_font_formatter(2, nullptr, numbers.get());
    return made;
  }
  ZQ_Root *well() { return keep((new HK_Color_Well_Behavior)->KOF_init()); }
};

void hke_ib_type(ZQ_Root *field, const char *text) {
  ZQ_Ref<KOF_Widestring> value((new KOF_Widestring)->KOF_init_from_utf8(text));
  static_cast<KOI_Text_Field *>(field)->KOI_update_to_widestring_value(value.get());
}

// The pixels the served page may have apart from the reference: half the
// fewest any one change moved (none yet: the default check).
struct HKE_IB_Strictness {
  uint64_t allowed = 0;
};

// A change worth serving: it moves enough pixels to be seen; the served
// page's allowance shrinks to half of them.
bool hke_ib_changed_enough(const ZQP_Bitmap &before, const ZQP_Bitmap &after, const char *what,
                           HKE_IB_Strictness *strictness) {
  const uint64_t apart = hke_ib_pixels_apart(before, after, hke_ib_strict_slack);
  std::printf("%s: %llu pixels changed\n", what, static_cast<unsigned long long>(apart));
  if (apart == ~uint64_t(0) || apart < hke_ib_fewest_changed) {
    std::fprintf(stderr, "%s changes too little of the page to be seen\n", what);
    return false;
  }
  const uint64_t half = apart / 2;
  if (!strictness->allowed || half < strictness->allowed) strictness->allowed = half;
  return true;
}

// Saves the document as <folder>/<name>.zqibook (unless `saved_in_place`,
// when it is saved where it already lives), opens the saved book and draws
// each of its pages at the page's own size, and lists the fetches: every
// page at its own size (page 1 held to the strictness when it has an
// allowance), the page after the last (missing), and first, with
// `engine_reference`, page 1 at the sample size against the reference
// made elsewhere. `check` looks at the opened book first.
bool hke_ib_save_and_draw(HK_Graphic_Document *document, const std::string &folder, const std::string &name,
                          const HKE_IB_Strictness &strictness, bool saved_in_place = false,
                          bool engine_reference = false,
                          const std::function<bool(HK_Graphic_Document *)> &check = nullptr) {
  const std::string book = folder + "/" + name + ".zqibook";
  if (saved_in_place) {
    if (!document->KOTN_save_document()) return hke_ib_fail("the book was not saved in place");
  } else {
    ZQ_Ref<KOF_String> path(KOF_new_string(book));
    if (!document->KOTN_write_document_to(path.get())) return hke_ib_fail("the book was not written");
  }
  ZQ_Ref<HK_Graphic_Document> saved = hke_ib_open(book);
  if (!saved) return hke_ib_fail("the saved book does not open");
  if (check && !check(saved.get())) return false;
  const uint32_t pages = saved->get_KOTN_highest_page_number();
  std::vector<std::string> fetches;
  if (engine_reference)
    fetches.push_back("page=1 " + std::to_string(HK_SAMPLE_PAGE_WIDTH) + "," + std::to_string(HK_SAMPLE_PAGE_HEIGHT) +
                      " " + std::to_string(HK_SAMPLE_PAGE_WIDTH) + " " + std::to_string(HK_SAMPLE_PAGE_HEIGHT) +
                      " @reference");
  std::vector<ZQP_Bitmap> drawn;
  for (uint32_t page = 1; page <= pages; ++page) {
    saved->KOTN_show_page(page);
    uint32_t width = 0, height = 0;
    hke_ib_page_size(saved.get(), &width, &height);
    ZQP_Bitmap bitmap = hke_ib_pixels(saved.get(), page, width, height);
    if (bitmap.pixels.empty()) return hke_ib_fail("a saved page does not draw");
    const std::string reference = folder + "/" + name + "_page" + std::to_string(page) + "_reference.png";
    if (!hke_ib_write_png(bitmap, reference)) return hke_ib_fail("a reference was not written");
    if (page == 1 && !hke_ib_write_png(bitmap, folder + "/" + name + "_reference.png"))
      return hke_ib_fail("the reference was not written");
    // Asked at the page's own size (0,0): the served image has it.
    std::string line = "page=" + std::to_string(page) + " 0,0 " + std::to_string(width) + " " +
                       std::to_string(height) + " " + reference;
    if (page == 1 && strictness.allowed)
      line += " " + std::to_string(strictness.allowed) + " " + std::to_string(hke_ib_strict_slack);
    fetches.push_back(line);
    // Pages must be told apart for their order to show.
    for (const ZQP_Bitmap &other : drawn)
      if (hke_ib_pixels_apart(other, bitmap) <= hke_ib_allowed(bitmap))
        return hke_ib_fail("two pages of the book cannot be told apart when served");
    drawn.push_back(std::move(bitmap));
  }
  fetches.push_back("page=" + std::to_string(pages + 1) + " 0,0 0 0 missing");
  std::ofstream out(folder + "/" + name + ".fetches");
  for (const std::string &line : fetches) out << line << "\n";
  return bool(out);
}

HK_Single_Coordinate_Graph *hke_ib_linear_graph(HK_Graphic_Document *document) {
  HK_Layer *layer = hke_ib_layer(document);
  return layer ? dynamic_cast<HK_Single_Coordinate_Graph *>(layer->get_HK_graphic_list()->HK_graphic_at_index(0))
               : nullptr;
}

ZQ_Ref<HK_Graphic_Document> hke_ib_sample_graph_book(const std::string &folder) {
  const std::string sample = folder + "/sample_graph_source.zqibook";
  ZQ_Ref<KOF_String> path(KOF_new_string(sample));
  if (!HK_write_sample_graph_book(path.get())) return ZQ_Ref<HK_Graphic_Document>();
  ZQ_Ref<HK_Graphic_Document> document = hke_ib_open(sample);
  hke_ib_record_history(document.get());
  return document;
}

template <class Editor>
ZQ_Ref<Editor> hke_ib_inspector(ZQ_Root *facility, ZQ_Root *graphic) {
  ZQ_Ref<Editor> editor(static_cast<Editor *>((new Editor)->KOT_init_with_user_facility_index(facility, 0)));
  editor->KOTN_load_preferences();  // makes the sub-inspectors, as the facility does
  editor->KOT_attach_to_graphic(graphic);
  return editor;
}

// The sample graph's linear graph through its inspector: grids off (the
// graph inspector's button), the frame off (Graphics tab), the main title
// made by typing "Sales" (Titles & Labels tab) and a fixed y range of -1
// to 2 applied by "Autoscale" (Auto Scaler tab).
bool hke_ib_graph_inspector(const std::string &folder, const std::string &name) {
  ZQ_Ref<HK_Graphic_Document> document = hke_ib_sample_graph_book(folder);
  HK_Single_Coordinate_Graph *graph = hke_ib_linear_graph(document.get());
  if (!graph) return hke_ib_fail("the sample graph book has no linear graph");
  ZQ_Ref<HK_Screen_User_Facility> facility((new HK_Screen_User_Facility)->KOT_init_with_kind(1));
  HKE_IB_Controls controls;
  HKE_IB_Strictness strictness;
  const ZQP_Bitmap before = hke_ib_pixels(document.get(), 1);

  ZQ_Ref<HKE_Linear_Single_Coordinate_Graph_Editor> inspector =
      hke_ib_inspector<HKE_Linear_Single_Coordinate_Graph_Editor>(facility.get(), graph);
  inspector->does_draw_grids_button = controls.button(0);
  inspector->HKE_draw_grids_changed(inspector->does_draw_grids_button);
  if (!hke_ib_changed_enough(before, hke_ib_pixels(document.get(), 1), "the grids switched off", &strictness)) return false;
  inspector->KOT_detach_from_graphic();

  ZQ_Ref<HKE_Single_Coordinate_Graph_Graphic_Editor> graphics =
      hke_ib_inspector<HKE_Single_Coordinate_Graph_Graphic_Editor>(facility.get(), graph);
  graphics->does_draw_frame_button = controls.button(0);
  graphics->HKE_draw_frame_changed(graphics->does_draw_frame_button);
  graphics->KOT_detach_from_graphic();

  // A graph without title gets one made from the typed text.
  HK_Graph_Template *graph_template = graph->get_HK_graph_template();
  if (!graph_template) return hke_ib_fail("the linear graph has no template");
  graph_template->set_HK_shows_graph_title(0);
  const ZQP_Bitmap untitled = hke_ib_pixels(document.get(), 1);
  ZQ_Ref<HKE_Single_Coordinate_Graph_Label_Editor> titles =
      hke_ib_inspector<HKE_Single_Coordinate_Graph_Label_Editor>(facility.get(), graph);
  titles->main_title_text_field = controls.field();
  titles->main_title_font_name_label = controls.field();
  titles->does_draw_main_title_button = controls.button();
  titles->main_title_text_color_well = controls.well();
  titles->does_draw_main_title_background_button = controls.button();
  for (ZQ_Root *&button : titles->main_title_position_buttons) button = controls.button();
  titles->HKE_show_main_template_tab();
  hke_ib_type(titles->main_title_text_field, "Sales");
  titles->HKE_main_title_text_changed(titles->main_title_text_field);
  KOT_Graphic_Master *title = graph_template->get_HK_title_graphic();
  if (!title) return hke_ib_fail("typing the title made no title");
  titles->KOT_detach_from_graphic();
  if (!hke_ib_changed_enough(untitled, hke_ib_pixels(document.get(), 1), "the typed title", &strictness)) return false;

  // The y axis from -1 to 2, both ends fixed.
  ZQ_Ref<HKE_Linear_Single_Coordinate_Graph_Auto_Scaler_Editor> scaler =
      hke_ib_inspector<HKE_Linear_Single_Coordinate_Graph_Auto_Scaler_Editor>(facility.get(), graph);
  scaler->KOT_will_update_controls();  // binds the sub-inspectors, as before every refresh
  auto *y = dynamic_cast<HKE_Axis_Auto_Scaler_Editor_Surrogate *>(scaler->get_HKE_y_axis_surrogate());
  HK_Linear_Axis_Autoscaler *autoscaler = y ? y->get_HKE_autoscaler() : nullptr;
  if (!autoscaler) return hke_ib_fail("the auto-scaler inspector has no y axis autoscaler");
  y->type_popup = controls.popup(4);
  y->fixed_minimum_field = controls.field(true);
  y->fixed_maximum_field = controls.field(true);
  y->data_minimum_button = controls.button();
  y->fixed_minimum_button = controls.button();
  y->data_maximum_button = controls.button();
  y->fixed_maximum_button = controls.button();
  const ZQP_Bitmap unscaled = hke_ib_pixels(document.get(), 1);
  HK_outlet_select_index(y->type_popup, 1);  // computed from the limits
  y->HKE_autoscale_type_changed(y->type_popup);
  for (ZQ_Root *button : {y->fixed_minimum_button, y->fixed_maximum_button}) {
    static_cast<HK_Button_Behavior *>(button)->HK_update_state(1);
    y->HKE_limit_source_changed(button);
  }
  hke_ib_type(y->fixed_minimum_field, "-1");
  hke_ib_type(y->fixed_maximum_field, "2");
  y->HKE_fixed_limit_changed(y->fixed_minimum_field);
  y->HKE_fixed_limit_changed(y->fixed_maximum_field);
  scaler->update_graph_button = controls.button();
  scaler->HKE_update_graph(scaler->update_graph_button);
  scaler->KOT_detach_from_graphic();
  if (!hke_ib_changed_enough(unscaled, hke_ib_pixels(document.get(), 1), "the autoscale to a fixed range", &strictness))
    return false;
  return hke_ib_save_and_draw(document.get(), folder, name, strictness, false, false, [](HK_Graphic_Document *saved) {
    HK_Single_Coordinate_Graph *kept = hke_ib_linear_graph(saved);
    KOT_Graphic_Master *kept_title = kept && kept->get_HK_graph_template() ? kept->get_HK_graph_template()->get_HK_title_graphic() : nullptr;
    KOF_Widestring *text = kept_title ? static_cast<HK_Label_Source *>(kept_title->source_part)->get_HK_text() : nullptr;
    if (!text || text->KOF_utf8_value() != "Sales") return hke_ib_fail("the saved graph lost its typed title");
    return true;
  });
}

// Grids off through the graph inspector, then one undo: the saved book
// is the sample graph book again.
bool hke_ib_graph_grids_undone(const std::string &folder, const std::string &name) {
  ZQ_Ref<HK_Graphic_Document> document = hke_ib_sample_graph_book(folder);
  HK_Single_Coordinate_Graph *graph = hke_ib_linear_graph(document.get());
  if (!graph) return hke_ib_fail("the sample graph book has no linear graph");
  ZQ_Ref<HK_Screen_User_Facility> facility((new HK_Screen_User_Facility)->KOT_init_with_kind(1));
  HKE_IB_Controls controls;
  HKE_IB_Strictness strictness;
  const ZQP_Bitmap before = hke_ib_pixels(document.get(), 1);
  ZQ_Ref<HKE_Linear_Single_Coordinate_Graph_Editor> inspector =
      hke_ib_inspector<HKE_Linear_Single_Coordinate_Graph_Editor>(facility.get(), graph);
  inspector->does_draw_grids_button = controls.button(0);
  inspector->HKE_draw_grids_changed(inspector->does_draw_grids_button);
  inspector->KOT_detach_from_graphic();
  if (!hke_ib_changed_enough(before, hke_ib_pixels(document.get(), 1), "the grids switched off", &strictness)) return false;
  if (!hke_ib_undo(graph)) return hke_ib_fail("the grids change was not undone");
  if (hke_ib_pixels(document.get(), 1).pixels != before.pixels) return hke_ib_fail("the undone page is not the first");
  return hke_ib_save_and_draw(document.get(), folder, name, strictness, false, true);
}

// An N-Y graph made from the template graph on the sample graph page,
// its third y axis created through the "Y Axis #3…" item of the graph
// inspector's y axis pop-up.
bool hke_ib_y_axis(const std::string &folder, const std::string &name) {
  ZQ_Ref<HK_Graphic_Document> document = hke_ib_sample_graph_book(folder);
  HK_Layer *layer = hke_ib_layer(document.get());
  if (!layer) return hke_ib_fail("the sample graph book has no layer");
  ZQ_Ref<HK_Multiple_Coordinate_Graph_Assembler> assembler((new HK_Multiple_Coordinate_Graph_Assembler)->KOF_init());
  auto *graph = dynamic_cast<HK_Multiple_Coordinate_Graph *>(assembler->HK_assemble_linear_graph_parent(2, layer));
  if (!graph) return hke_ib_fail("no N-Y graph was made");
  graph->source_part->HK_set_frame({{120, 430}, {500, 700}});
  graph->draw_part->HK_pull_source_data();
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  index->HK_register_graphic(graph);  // the layer's list takes the made reference
  const ZQP_Bitmap before = hke_ib_pixels(document.get(), 1);
  ZQ_Ref<HK_Screen_User_Facility> facility((new HK_Screen_User_Facility)->KOT_init_with_kind(1));
  HKE_IB_Controls controls;
  HKE_IB_Strictness strictness;
  ZQ_Ref<HKE_Linear_Multiple_Coordinate_Graph_Editor> inspector =
      hke_ib_inspector<HKE_Linear_Multiple_Coordinate_Graph_Editor>(facility.get(), graph);
  HK_Popup_Button_Qualifier *y_popup = controls.popup(16);
  inspector->y_axis_index_pub = y_popup;
  inspector->y_axis_focus_index_pub = controls.popup(16);
  inspector->HKE_update_y_axis_index_popup();
  y_popup->HK_select_item_at_index(2);
  inspector->HKE_y_axis_index_changed(y_popup);
  inspector->KOT_detach_from_graphic();
  KOF_Object_Array *axes = graph->get_HK_y_axes();
  if (!axes || axes->length < 3 || !axes->elements[2]) return hke_ib_fail("the pop-up made no third y axis");
  if (!hke_ib_changed_enough(before, hke_ib_pixels(document.get(), 1), "the third y axis", &strictness)) return false;
  return hke_ib_save_and_draw(document.get(), folder, name, strictness, false, false, [](HK_Graphic_Document *saved) {
    HK_Layer *kept = hke_ib_layer(saved);
    HK_Graphic_List *list = kept ? kept->get_HK_graphic_list() : nullptr;
    for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i)
      if (auto *ny = dynamic_cast<HK_Multiple_Coordinate_Graph *>(list->HK_graphic_at_index(i))) {
        KOF_Object_Array *y_axes = ny->get_HK_y_axes();
        if (y_axes && y_axes->length >= 3 && y_axes->elements[2]) return true;
      }
    return hke_ib_fail("the saved N-Y graph lost its third y axis");
  });
}

KOT_Graphic_Master *hke_ib_sample_rectangle(HK_Graphic_Document *document) {
  HK_Layer *layer = hke_ib_layer(document);
  return layer ? layer->get_HK_graphic_list()->HK_graphic_at_index(1) : nullptr;  // the red box
}

ZQ_Ref<HK_Graphic_Document> hke_ib_sample_book(const std::string &folder) {
  const std::string sample = folder + "/sample_source.zqibook";
  ZQ_Ref<KOF_String> path(KOF_new_string(sample));
  if (!HK_write_sample_book(path.get())) return ZQ_Ref<HK_Graphic_Document>();
  ZQ_Ref<HK_Graphic_Document> document = hke_ib_open(sample);
  hke_ib_record_history(document.get());
  return document;
}

// The shadow of the sample book's rectangle turned on through the Effects
// tab; when `undone`, taken back by one undo; otherwise the rectangle is
// also renamed through the Expert tab.
bool hke_ib_shadow(const std::string &folder, const std::string &name, bool undone) {
  ZQ_Ref<HK_Graphic_Document> document = hke_ib_sample_book(folder);
  KOT_Graphic_Master *rectangle = hke_ib_sample_rectangle(document.get());
  if (!rectangle) return hke_ib_fail("the sample book has no rectangle");
  ZQ_Ref<HK_Screen_User_Facility> facility((new HK_Screen_User_Facility)->KOT_init_with_kind(1));
  HKE_IB_Controls controls;
  HKE_IB_Strictness strictness;
  const ZQP_Bitmap before = hke_ib_pixels(document.get(), 1);
  ZQ_Ref<HKE_Effects_Editor> effects(
      static_cast<HKE_Effects_Editor *>((new HKE_Effects_Editor)->KOT_init_with_user_facility_index(facility.get(), 0)));
  effects->KOT_attach_to_graphic(rectangle);
  effects->shadow_type_button = controls.button();
  static_cast<HK_Button_Behavior *>(effects->shadow_type_button)->HK_update_state(1);
  effects->HKE_shadow_type_changed(effects->shadow_type_button);
  effects->KOT_detach_from_graphic();
  if (!hke_ib_changed_enough(before, hke_ib_pixels(document.get(), 1), "the shadow", &strictness)) return false;
  if (undone) {
    if (!hke_ib_undo(rectangle)) return hke_ib_fail("the shadow was not undone");
    if (hke_ib_pixels(document.get(), 1).pixels != before.pixels) return hke_ib_fail("the undone page is not the first");
    return hke_ib_save_and_draw(document.get(), folder, name, strictness, false, true);
  }
  ZQ_Ref<HKE_Expert_Editor> expert(
      static_cast<HKE_Expert_Editor *>((new HKE_Expert_Editor)->KOT_init_with_user_facility_index(facility.get(), 0)));
  expert->KOT_attach_to_graphic(rectangle);
  expert->widget_name_text_field = controls.field();
  hke_ib_type(expert->widget_name_text_field, "Shadowed Box");
  expert->HKE_widget_name_changed(expert->widget_name_text_field);
  expert->KOT_detach_from_graphic();
  return hke_ib_save_and_draw(document.get(), folder, name, strictness, false, false, [](HK_Graphic_Document *saved) {
    KOT_Graphic_Master *kept = hke_ib_sample_rectangle(saved);
    auto *draw = kept ? dynamic_cast<HK_Graphic_Draw *>(kept->draw_part) : nullptr;
    auto *style = draw ? dynamic_cast<HK_Graphic_Style_Attributes *>(draw->get_HK_attributes()) : nullptr;
    if (!style || style->get_HK_shadow_type() != 1) return hke_ib_fail("the saved rectangle lost its shadow");
    KOF_Widestring *widget = kept->name_part ? kept->name_part->get_KOT_widget_name() : nullptr;
    if (!widget || widget->KOF_utf8_value() != "Shadowed Box") return hke_ib_fail("the saved rectangle lost its name");
    return true;
  });
}

// The page inspector on the view of a document, its controls made here.
struct HKE_IB_Page_Inspector {
  HKE_IB_Controls controls;
  HKE_IB_Strictness strictness;
  ZQ_Ref<HK_Screen_User_Facility> facility{(new HK_Screen_User_Facility)->KOT_init_with_kind(1)};
  ZQ_Ref<HKE_Graphic_View_Editor> editor;
  explicit HKE_IB_Page_Inspector(HK_Graphic_Document *document) {
    editor = ZQ_Ref<HKE_Graphic_View_Editor>(static_cast<HKE_Graphic_View_Editor *>(
        (new HKE_Graphic_View_Editor)->KOT_init_with_user_facility_index(facility.get(), 0)));
    // No window: every control counts as shown.
    if (editor->get_HKE_tab_host()) editor->get_HKE_tab_host()->is_hosted = 0;
    editor->HKE_build_tabs();
    HKE_Graphic_View_Editor &e = *editor;
    e.page_size_popup = controls.popup(0);
    e.page_orientation_popup = controls.popup(2);
    e.report_unit_popup = controls.popup(5);
    for (ZQ_Root **field : {&e.page_width_field, &e.page_height_field})
      *field = controls.field(true);
    editor->KOT_attach_to_graphic(hke_ib_view(document));
    editor->HKE_update_controls();
    editor->HKE_fill_graphics_tab();
  }
  ~HKE_IB_Page_Inspector() {
    editor->KOT_detach_from_graphic();
    editor->HKE_release_view_objects(nullptr);
  }
  HKE_IB_Page_Inspector(const HKE_IB_Page_Inspector &) = delete;
  HKE_IB_Page_Inspector &operator=(const HKE_IB_Page_Inspector &) = delete;
};

// The sample book turned to A4 portrait through the page inspector's
// paper pop-up.
bool hke_ib_a4(const std::string &folder, const std::string &name) {
  ZQ_Ref<HK_Graphic_Document> document = hke_ib_sample_book(folder);
  if (!document) return hke_ib_fail("the sample book does not open");
  {
    HKE_IB_Page_Inspector inspector(document.get());
    HK_outlet_select_index(inspector.editor->page_orientation_popup, 0);
    inspector.editor->HKE_page_orientation_action(inspector.editor->page_orientation_popup);
    HK_outlet_select_index(inspector.editor->page_size_popup, KOT_PAPER_A4);
    inspector.editor->HKE_page_size_action(inspector.editor->page_size_popup);
  }
  uint32_t width = 0, height = 0;
  hke_ib_page_size(document.get(), &width, &height);
  if (width != 595 || height != 842) return hke_ib_fail("the paper pop-up did not make an A4 page");
  return hke_ib_save_and_draw(document.get(), folder, name, HKE_IB_Strictness{}, false, false, [](HK_Graphic_Document *saved) {
    uint32_t w = 0, h = 0;
    hke_ib_page_size(saved, &w, &h);
    if (w != 595 || h != 842) {
      std::fprintf(stderr, "the saved page is %u x %u\n", w, h);
      return hke_ib_fail("the saved book lost its A4 page");
    }
    return true;
  });
}

void hke_ib_add_box(HK_Graphic_Document *document, KOT_Rectangle frame) {
  HK_Layer *layer = hke_ib_layer(document);
  KOT_Graphic_Master *box = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(layer);
  if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(box->draw_part)) {
    if (auto *layer_draw = dynamic_cast<HK_Graphic_Draw *>(layer->draw_part))
      draw->coordinate_mapping = layer_draw->coordinate_mapping;
    if (auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(draw->get_HK_attributes())) {
      style->fill_mode = HK_FILL_WINDING;
      if (style->fill_color) style->fill_color->color = KOT_Color_Record{0, 0.1f, 0.2f, 0.8f, 1, 0, 0, -1};
    }
  }
  if (box->edit_part) box->edit_part->does_draw_through_edit_part = 0;
  box->source_part->HK_set_frame(frame);
  box->draw_part->HK_pull_source_data();
  ZQ_Ref<HK_Simple_Content_Index> content((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  content->HK_register_graphic(box);
}

void hke_ib_title(HK_Graphic_Document *document, uint32_t page, const char *text) {
  KOT_Layer_Manager *record = document->KOTN_page_at(page);
  if (!record) return;
  if (!record->title) record->title = (new KOF_Widestring)->KOF_init();
  record->title->KOF_set_from_utf8(text);
}

std::vector<std::string> hke_ib_titles(HK_Graphic_Document *document) {
  std::vector<std::string> titles;
  for (uint32_t page = 1; page <= document->get_KOTN_highest_page_number(); ++page) {
    KOT_Layer_Manager *record = document->KOTN_page_at(page);
    KOF_Widestring *title = record ? record->get_KOT_title_string() : nullptr;
    titles.push_back(title ? title->KOF_utf8_value() : "");
  }
  return titles;
}

// A saved book of pages A, B, C (a box each, in a different place) whose
// pages are changed through the page inspector's pages table: a page
// inserted before B and given a box of its own (D), pages 1 and 2
// exchanged, page 3 removed; the book saved in place holds D, A, C.
bool hke_ib_pages(const std::string &folder, const std::string &name) {
  ZQ_Ref<HK_Graphic_Document> document(HK_new_white_page_document(HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT));
  if (!document) return hke_ib_fail("no document");
  const char *const titles[] = {"A", "B", "C"};
  for (uint32_t page = 1; page <= 3; ++page) {
    document->KOTN_show_page(page);
    const double at = 60.0 + 150.0 * (page - 1);
    hke_ib_add_box(document.get(), {{at, at}, {at + 140, at + 200}});
    hke_ib_title(document.get(), page, titles[page - 1]);
  }
  document->KOTN_show_page(1);
  ZQ_Ref<KOF_String> path(KOF_new_string(folder + "/" + name + ".zqibook"));
  document->KOTN_mark_all_pages_changed(0);
  document->KOTN_mark_changed();
  if (!document->KOTN_write_document_to(path.get())) return hke_ib_fail("the three-page book was not written");
  document->set_KOTN_is_read_only(0);
  {
    HKE_IB_Page_Inspector inspector(document.get());
    HKE_Pages_Table *table = inspector.editor->get_HKE_pages_table_source();
    if (!table) return hke_ib_fail("the page inspector has no pages table");
    table->set_HKE_page_mode(HKE_PAGE_MODE_DIRECT);
    table->HK_clear_element_at(3, 2);  // insert before page 2
    if (hke_ib_titles(document.get()) != std::vector<std::string>{"A", "", "B", "C"})
      return hke_ib_fail("the pages table did not insert a page before page 2");
    document->KOTN_show_page(2);
    hke_ib_add_box(document.get(), {{300, 60}, {560, 160}});
    hke_ib_title(document.get(), 2, "D");
    document->KOTN_show_page(1);
    table->HK_exchange_element_at_with_element_at(1, 2);
    table->HK_clear_element_at(1, 3);  // remove page 3
  }
  const std::vector<std::string> expected = {"D", "A", "C"};
  if (hke_ib_titles(document.get()) != expected) return hke_ib_fail("the pages table did not give D, A, C");
  return hke_ib_save_and_draw(document.get(), folder, name, HKE_IB_Strictness{}, true, false, [&](HK_Graphic_Document *saved) {
    if (hke_ib_titles(saved) != expected) return hke_ib_fail("the saved book does not hold D, A, C");
    return true;
  });
}

}  // namespace

// The inspector books by mode name: 0 written, 1 failed, -1 no such mode.
int hke_write_inspector_book(const std::string &folder, const std::string &mode) {
  bool written = false;
  if (mode == "graph_inspector") written = hke_ib_graph_inspector(folder, mode);
  else if (mode == "graph_grids_undone") written = hke_ib_graph_grids_undone(folder, mode);
  else if (mode == "y_axis_creation") written = hke_ib_y_axis(folder, mode);
  else if (mode == "shadow") written = hke_ib_shadow(folder, mode, false);
  else if (mode == "shadow_undone") written = hke_ib_shadow(folder, mode, true);
  else if (mode == "a4_page") written = hke_ib_a4(folder, mode);
  else if (mode == "pages") written = hke_ib_pages(folder, mode);
  else return -1;
  return written ? 0 : 1;
}
