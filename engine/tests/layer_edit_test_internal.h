// What the layer edit tests share: a root layer in a view with a document
// whose page keeps history, the qualifiers and the last-state snapshot they
// install, and the small helpers that read histories and make events. The
// classes' records are defined in layer_edit_test.cpp.
#pragma once

#include <algorithm>
#include "engine/parts/hk_event_qualifier_interface.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_last_state_interface.h"
#include "engine/canvas/hk_edit_commands.h"
#include "engine/documents/hk_last_state.h"
#include "engine/canvas/hk_layer_commands.h"
#include "engine/canvas/hk_drag_and_drop.h"
#include "engine/canvas/hk_layer_content_index.h"
#include "engine/canvas/hk_layer_draw.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/canvas/hk_undo_manager.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_context_menu.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/hk_recording_context.h"
#include "toolkit/kit/kot_run_loop.h"
#include "engine/tests/support/hk_cairo_test_support.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "platform/images/zqp_images.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_bytes_list.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/parts/kot_light_graphics.h"
#include "toolkit/model/view/kot_page_image_cache.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace layer_edit_test {

// A root layer in a view with a document whose page keeps history, and
// filled rectangles drawn through one identity mapping.
struct Layer_Scene {
  // Members are destroyed in reverse order of declaration, so the scene drops its reference to the
  // layer first, while the document, page, view and mapping it was wired to are still held. The
  // page is also built from the view, so the view has to stay declared above it.
  ZQ_Ref<HK_Page_Point_Mapping> mapping{(new HK_Page_Point_Mapping)->KOF_init()};
  ZQ_Ref<KOT_View_Master> view{(new KOT_View_Master)->KOF_init()};
  ZQ_Ref<KOT_Page_Layer> page{(new KOT_Page_Layer)->KOT_init_with_view_master(view.get())};
  ZQ_Ref<KOT_Document> document{(new KOT_Document)->KOF_init()};
  ZQ_Ref<HK_Layer> layer;
  // Borrowed pointers in the order of adding. The scene neither retains nor releases them, so a
  // graphic that a test removes from the layer still stays listed here.
  std::vector<KOT_Graphic_Master *> children;

  // Data and view rectangles are equal, both 0 to 300 on each axis, so a point such as (120, 40)
  // is the same in data and in view and tests can use one set of numbers for frames and for
  // presses. The maps are updated after both rectangles are set, since they derive from the pair.
  Layer_Scene() {
    mapping->HK_set_data_rect({{0, 0}, {300, 300}});
    mapping->HK_set_view_rect({{0, 0}, {300, 300}});
    mapping->HK_update_maps();
    view->page_layer = page.get();
    page->set_KOT_document(document.get());
    page->set_KOT_does_use_history(100);
    // The layer's record is built once per process in the run mode of the
    // moment; the edit part is installed here whatever that mode was.
    layer.reset(zqt_new_layer());
    // The run mode belongs to the process, not to the scene, and it stays at 1 after the scene has
    // gone. It has to be set before add() makes rectangles, which need their edit parts.
    KOT_set_run_mode(1);
    // The cast fails both for a missing edit part and for one of another class, so either case
    // leads to a new HK_Layer_Edit. A layer that already has the right part keeps it.
    if (!dynamic_cast<HK_Layer_Edit *>(layer->edit_part)) {
      auto *made = (new HK_Layer_Edit)->KOT_init_with_master(layer.get());
      made->is_owned = 1;
      // The old part is released only where its flag says it is owned; a borrowed one belongs to
      // somebody else. The new part is flagged as owned above for the same reason.
      if (layer->edit_part && layer->edit_part->is_owned) layer->edit_part->KOF_release();
      layer->set_KOT_edit_part(made);
    }
    layer->widget = view.get();
    auto *layer_draw = static_cast<HK_Layer_Draw *>(layer->draw_part);
    layer_draw->HK_add_subcoordinate(mapping.get());
    // The mapping just added is the last entry, so length - 1 selects it whatever the layer held
    // before: with one mapping already present the length becomes 2 and index 1 is current.
    layer_draw->set_HK_current_subcoordinate_index(layer_draw->get_HK_subcoordinates()->length - 1);
    // add() takes the content index from the edit part and casts it unchecked, so the helpers are
    // asked for here, before a test can add its first graphic.
    edit()->HK_ensure_edit_helpers();
  }
  // The view holds the page as a plain pointer. The body runs before the members go, and the
  // page's reference is dropped before the view's, so without this the view would be torn down
  // still pointing at the page.
  ~Layer_Scene() { view->page_layer = nullptr; }
  // The unchecked cast rests on the constructor, which leaves an HK_Layer_Edit in place. A test
  // that swaps in another kind of edit part can no longer use this, nor add(), press() or
  // selection().
  HK_Layer_Edit *edit() const { return static_cast<HK_Layer_Edit *>(layer->edit_part); }
  // Takes two corners, not an origin and a size: add(10, 20, 60, 80) gives a rectangle 50 wide and
  // 60 high. It is drawn through the scene's mapping and registered with the layer's content
  // index, so it joins the layer as its newest child.
  KOT_Graphic_Master *add(double x0, double y0, double x1, double y1) {
    KOT_Graphic_Master *g = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(layer.get());
    // Parts follow from the class's record, and a record first built in another run mode would
    // lack the edit part even though the mode is 1 by now. The message names that cause, because
    // the lines below depend on the part.
    EXPECT_NE(g->edit_part, nullptr) << "the rectangle's record was built without edit parts";
    g->widget = view.get();
    auto *draw = static_cast<HK_Graphic_Draw *>(g->draw_part);
    draw->coordinate_mapping = mapping.get();
    draw->attributes->fill_mode = HK_FILL_WINDING;
    g->edit_part->does_draw_through_edit_part = 0;
    g->source_part->HK_set_frame(KOT_Rectangle{{x0, y0}, {x1, y1}});
    // The frame is given to the source part, and the draw part pulls from there. Pulling before
    // the frame is set would leave the draw part with the earlier data.
    draw->HK_pull_source_data();
    auto *index = static_cast<HK_Layer_Content_Index *>(edit()->get_HK_content_index());
    index->HK_register_graphic(g);
    // The lists are derived from the registered children, so they are rebuilt after registering;
    // otherwise they could lag behind the graphic just added.
    index->HK_rebuild_part_lists();
    children.push_back(g);
    return g;
  }
  // Builds one event and sends it straight to the edit part, returning the handler's answer.
  // Dragged and up have their own handlers; any other type, a right button's included, goes to the
  // mouse-down handler. A full drag is therefore three calls: down, dragged, up. The click count
  // is fixed at 1, so a double click needs an event made by the test itself.
  uint8_t press(double x, double y, uint32_t flags = 0, uint32_t type = KOT_EVENT_LEFT_MOUSE_DOWN) {
    ZQ_Ref<KOT_Event_Record> e((new KOT_Event_Record)->KOF_init());
    e->type = type;
    e->location = KOT_Point{x, y};
    e->modifier_flags = flags;
    e->click_count = 1;
    switch (type) {
      case KOT_EVENT_LEFT_MOUSE_DRAGGED: return edit()->KOT_window_mouse_dragged_using_record(e.get());
      case KOT_EVENT_LEFT_MOUSE_UP: return edit()->KOT_window_mouse_up_using_record(e.get());
      default: return edit()->KOT_window_mouse_down_using_record(e.get());
    }
  }
  // Copies the edit part's list into a vector in list order, so the result can be compared with a
  // literal and does not change when a later press alters the selection.
  std::vector<KOT_Graphic_Master *> selection() const {
    std::vector<KOT_Graphic_Master *> out;
    HK_Graphic_List *list = edit()->get_HK_graphic_list();
    for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i) out.push_back(list->HK_graphic_at_index(i));
    return out;
  }
  KOT_Rectangle frame(KOT_Graphic_Master *g) const { return g->bounds_part->bounds.reference; }
};

// Steps are numbered from the oldest, with the latest at count - 1, and the titles come out in
// that order. With no steps the loop never touches the title array and the result is empty.
inline std::vector<std::string> history_titles(KOT_Graphic_Edit *edit) {
  std::vector<std::string> out;
  for (uint32_t i = 0; i < edit->KOT_history_step_count(); ++i)
    out.push_back(edit->history_titles->elements[i]->KOF_utf8_value());
  return out;
}

// An event qualifier that notes each question and notice and answers as told.
class ZQT_Layer_Qualifier : public HK_Event_Qualifier_Interface {
  ZQ_DECLARE_CLASS(ZQT_Layer_Qualifier)
 public:
  uint8_t answer = 1;
  // Questions and notices go into the same list, so a test can check their order as well as their
  // number: a question answered with 0 and not followed by a notice leaves one entry.
  std::vector<uint32_t> kinds;
  uint8_t HK_handle_event_edit_event(uint32_t kind, ZQ_Root *, ZQ_Root *) override {
    kinds.push_back(kind);
    return answer;
  }
  void HK_did_handle_event_edit_event(uint32_t kind, ZQ_Root *, ZQ_Root *) override { kinds.push_back(kind); }
};

// The last-state snapshot: each registered graphic's place in the layer
// and its latest own step, archived with an optional padding text.
class ZQT_Snapshot : public HK_Last_State_Interface {
  ZQ_DECLARE_CLASS(ZQT_Snapshot)
 public:
  // A plain pointer that is not retained and not archived. It is set by HK_init_with_layer, which
  // must run before registering, capturing or applying, because these reach the graphics through
  // children().
  KOT_Graphic_Master *layer = nullptr;
  // places and steps run in parallel: element i of both describes the same graphic, so they are
  // always filled and emptied together.
  KOF_Unsigned_Array *places = (new KOF_Unsigned_Array)->KOF_init_with_capacity(4);
  KOF_Unsigned_Array *steps = (new KOF_Unsigned_Array)->KOF_init_with_capacity(4);
  KOF_String *padding = (new KOF_String)->KOF_init_with_capacity(4);
  ZQT_Snapshot *HK_init_with_layer(ZQ_Root *owner) override {
    layer = HK_graphic_master_of(owner);
    return KOF_init() ? this : nullptr;
  }
  // This is the draw part's list, so a place is a position among the graphics listed there. If
  // that list is reordered or loses an entry, the stored places point at other graphics.
  HK_Graphic_List *children() const { return HK_graphic_list_of(layer->draw_part); }
  void HK_reset_snapshot() override {
    places->KOF_remove_all_elements();
    steps->KOF_remove_all_elements();
  }
  // Stores the index of the latest step, so a graphic with 5 steps is noted as 4. The graphic
  // needs an edit part with at least one step, since with none there is no latest index.
  void HK_register_graphic(KOT_Graphic_Master *g) override {
    places->KOF_unsigned_array_append_element(children()->HK_index_of_graphic(g));
    steps->KOF_unsigned_array_append_element(g->edit_part->KOT_history_step_count() - 1);
  }
  uint8_t get_HK_is_valid() override { return places->length > 0; }
  KOF_Unsigned_Array *get_HK_graphic_indices() const override { return places; }
  KOF_Unsigned_Array *get_HK_history_steps() const override { return steps; }
  // Adds a new step to each registered graphic and points its entry at that step: a graphic with 3
  // steps gets a fourth and its entry becomes 3. The index is read back from the count after
  // recording, so the two lines cannot change places.
  void HK_capture_current_state() override {
    for (uint32_t i = 0; i < places->length; ++i) {
      KOT_Graphic_Edit *edit = children()->HK_graphic_at_index(places->elements[i])->edit_part;
      ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("Last State"));
      edit->HK_record_history_type(title.get(), HK_HISTORY_LAST_STATE);
      steps->elements[i] = edit->KOT_history_step_count() - 1;
    }
  }
  // The |= applies the step to each graphic even after one has reported success; a
  // short-circuiting || would stop at the first. The result is non-zero if at least one graphic
  // changed its answer from 0, and 0 with nothing registered.
  uint8_t HK_apply_with_mode(uint32_t mode) override {
    uint8_t any = 0;
    for (uint32_t i = 0; i < places->length; ++i)
      any |= children()->HK_graphic_at_index(places->elements[i])->edit_part->HK_apply_history_step_mode(
          steps->elements[i], mode);
    return any;
  }
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override {
    ZQ_Ref<KOF_String> a(key("places")), b(key("steps")), c(key("padding"));
    coder->KOF_encode_object_for_key(places, a.get());
    coder->KOF_encode_object_for_key(steps, b.get());
    coder->KOF_encode_object_for_key(padding, c.get());
  }
  // Uses the same three keys as the encoder, so a key renamed in one must be renamed in the other.
  // The layer is not in the archive and stays the one given to the initializer.
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override {
    ZQ_Ref<KOF_String> a(key("places")), b(key("steps")), c(key("padding"));
    uint32_t status = 0;
    places = static_cast<KOF_Unsigned_Array *>(coder->KOF_decode_object_for_key_status(places, a.get(), &status));
    steps = static_cast<KOF_Unsigned_Array *>(coder->KOF_decode_object_for_key_status(steps, b.get(), &status));
    padding = static_cast<KOF_String *>(coder->KOF_decode_object_for_key_status(padding, c.get(), &status));
  }

 protected:
  ~ZQT_Snapshot() override {
    ZQ_RELEASE(places);
    ZQ_RELEASE(steps);
    ZQ_RELEASE(padding);
  }
};

// Installs the snapshot class for the scenes made while it lives.
struct Snapshot_Class {
  Snapshot_Class() { HK_set_last_state_class(ZQT_Snapshot::KOF_class_record()); }
  // Goes back to no class at all, not to the one set before, so two of these must not be nested.
  // Declare it ahead of the Layer_Scene, so that the class is still in place while the scene is
  // torn down.
  ~Snapshot_Class() { HK_set_last_state_class(nullptr); }
};

inline std::vector<uint32_t> history_types(KOT_Graphic_Edit *edit) {
  std::vector<uint32_t> out;
  for (uint32_t i = 0; i < edit->KOT_history_step_count(); ++i) out.push_back(edit->history_types->elements[i]);
  return out;
}

// Returns a new object whose reference belongs to the caller, who should hold it in a ZQ_Ref or
// release it.
inline KOF_Widestring *title(const char *text) { return (new KOF_Widestring)->KOF_init_from_utf8(text); }

// Unlike Layer_Scene::press(), this sends nothing and leaves the click count as the record's
// initializer set it; the test passes the event on itself.
inline ZQ_Ref<KOT_Event_Record> pointer_event(uint32_t type, double x, double y, uint32_t flags = 0) {
  ZQ_Ref<KOT_Event_Record> e((new KOT_Event_Record)->KOF_init());
  e->type = type;
  e->location = KOT_Point{x, y};
  e->modifier_flags = flags;
  return e;
}

// A qualifier of commands: notes each question and notice as "v3" (valid
// for 3?), "s3" (may 3 go ahead?) and "d3" (3 done) and answers as told; a
// question outside the layer's command group, or a notice without the
// notice offset, is noted with a "!".
class ZQT_Command_Qualifier : public HK_Event_Qualifier_Interface {
  ZQ_DECLARE_CLASS(ZQT_Command_Qualifier)
 public:
  uint8_t answer = 1;
  std::string calls;
  // Each entry ends in a semicolon, so a whole exchange compares as one string: command 3
  // validated, allowed and done reads "v3;s3;d3;", while a question from another group adds
  // "v3!;".
  static std::string mark(const char *what, uint32_t group, uint32_t expected, uint32_t n) {
    return what + std::to_string(n) + (group == expected ? ";" : "!;");
  }
  uint8_t HK_validate_command_edit_number(uint32_t group, ZQ_Root *, uint32_t n) override {
    // The comma operator notes the call first and then returns the answer, so a refused question
    // is recorded too.
    return calls += mark("v", group, HK_COMMAND_GROUP_LAYER, n), answer;
  }
  uint8_t HK_should_perform_command_edit_number(uint32_t group, ZQ_Root *, uint32_t n) override {
    return calls += mark("s", group, HK_COMMAND_GROUP_LAYER, n), answer;
  }
  void HK_did_perform_command_edit_number(uint32_t group, ZQ_Root *, uint32_t n) override {
    calls += mark("d", group, HK_QUALIFIER_NOTICE + HK_COMMAND_GROUP_LAYER, n);
  }
};

// The page layer as the undo manager asks it: only its root layer.
class ZQT_Root_Page : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Root_Page)
 public:
  ZQ_Root *root = nullptr;
  // Not marked as an override, so a caller that holds a plain ZQ_Root reaches it through the
  // class's record, by this exact name.
  ZQ_Root *get_HK_root_layer() { return root; }
};

// Null when the edit part's commands object is missing or of another class, so a test should
// assert the result before using it.
inline HK_Layer_Commands *commands_of(const Layer_Scene &s) {
  return dynamic_cast<HK_Layer_Commands *>(s.edit()->get_HK_layer_commands());
}

// The cast is unchecked, so the argument must be null or a KOF_Widestring. Null becomes "nil",
// which lets a missing title be compared as text.
inline std::string text_of(ZQ_Root *title) { return title ? static_cast<KOF_Widestring *>(title)->KOF_utf8_value() : "nil"; }

// A shown graphic navigator that notes the modes it is given.
class ZQT_Navigator : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Navigator)
 public:
  std::vector<uint32_t> modes;
  int refreshes = 0;
  uint8_t get_KOT_is_shown() { return 1; }
  void set_HK_navigator_mode(uint32_t mode) { modes.push_back(mode); }
  // Counts the calls without keeping any bounds, so a test can tell a refresh from a mere change
  // of mode.
  void HK_clear_bounds() { ++refreshes; }
};

// A document that has a graphic selector and a graphic navigator.
class ZQT_Selector_Document : public KOT_Document {
  ZQ_DECLARE_CLASS(ZQT_Selector_Document)
 public:
  // Both stay null until a test sets them, and neither is retained, so the test keeps the objects
  // alive for as long as the document may be asked.
  ZQ_Root *selector = nullptr;
  ZQ_Root *navigator = nullptr;
  ZQ_Root *get_HK_graphic_selector() { return selector; }
  ZQ_Root *get_HK_graphic_navigator() { return navigator; }
};

}  // namespace layer_edit_test
