// The edit base: hit tests in the real 11 x 11 context and against
// rectangles, handles under the pointer, the resize drag (drag creation,
// aspect types, edges with the alternate key, flips), the context menu,
// highlighting and emphasis, the per-graphic history and the edit part's
// archive.
#include "engine/canvas/hk_vertex_index_helper.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_shape.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_context_menu.h"
#include "engine/parts/hk_data_text.h"
#include "engine/parts/hk_frame_adapter_interface.h"
#include "engine/parts/hk_layer_edit_interface.h"
#include "engine/parts/hk_popup_behaviour_interface.h"
#include "engine/parts/hk_vertex_index_helper_interface.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/hk_recording_context.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_bytes_list.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_compression.h"
#include "platform/log/zqp_system_log.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/model/parts/kot_palette_resolver.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "foundation/collections/kof_object_array.h"
#include "toolkit/model/view/kot_view_master.h"

#include "toolkit/kit/kot_cursor_set.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A frame adapter that sets the frame through the source and pulls.
class ZQT_Frame_Adapter : public HK_Frame_Adapter_Interface {
  ZQ_DECLARE_CLASS(ZQT_Frame_Adapter)
 public:
  // Set by HK_bind_to_graphic and not retained. Setting a frame dereferences it, so a graphic has
  // to be bound first.
  KOT_Graphic_Master *graphic = nullptr;
  void HK_bind_to_graphic(KOT_Graphic_Master *g) override { graphic = g; }
  void HK_adapter_set_frame(KOT_Rectangle frame) override {
    // The source part gets the frame first, since the draw part then pulls its data from the
    // source. Shape_Scene::place keeps the same order.
    graphic->source_part->HK_set_frame(frame);
    graphic->draw_part->HK_pull_source_data();
  }
};
ZQ_DEFINE_CLASS(ZQT_Frame_Adapter, HK_Frame_Adapter_Interface, {}, {})

// The edit part of an owner layer: its pointer message.
class ZQT_Layer_Edit : public HK_Graphic_Edit, public HK_Layer_Edit_Interface {
  ZQ_DECLARE_CLASS(ZQT_Layer_Edit)
 public:
  // Made with the part and released in its destructor. Shape_Scene::message reads the text that a
  // drag leaves here.
  KOF_String *message = (new KOF_String)->KOF_init();
  // Borrowed, and null unless a test lends a panel. A test that sets it must clear it again before
  // its own reference to the panel ends.
  KOT_Cursor_Selector *readout = nullptr;
  KOF_String *get_HK_message_text_buffer() override { return message; }
  KOT_Cursor_Selector *get_HK_message_selector() override { return readout; }
  HK_Position_Readout *get_HK_unit_scale() override { return nullptr; }

 protected:
  ~ZQT_Layer_Edit() override { message->KOF_release(); }
};
ZQ_DEFINE_CLASS(ZQT_Layer_Edit, HK_Graphic_Edit, {}, {})

// An inspector controller of a kind.
class ZQT_Inspector : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Inspector)
 public:
  // Kind 2 is one of the kinds that give the context menu its "Inspector" entry. The locked menu
  // test changes it to 1 to make the entry go away.
  uint32_t kind = 2;
  ZQ_Root *inspected = nullptr;
  uint32_t get_KOT_inspector_kind() { return kind; }
  // Remembers the object without retaining it, so that a test can compare it with the graphic's
  // master, and answers 1 for accepted.
  uint8_t KOT_inspect(ZQ_Root *object) {
    inspected = object;
    return 1;
  }
};
// The class derives straight from ZQ_Root and overrides nothing, so its methods are registered
// under names. The name with a colon is the one that takes an argument.
const ZQ_Method_Entry k_inspector_methods[] = {
    ZQ_METHOD("get_KOT_inspector_kind", &ZQT_Inspector::get_KOT_inspector_kind),
    ZQ_METHOD("KOT_inspect:", &ZQT_Inspector::KOT_inspect),
};
ZQ_DEFINE_CLASS(ZQT_Inspector, ZQ_Root, k_inspector_methods, {})

// The pointer read-out panel: what it was asked to show, in order.
class ZQT_Readout : public KOT_Cursor_Selector {
  ZQ_DECLARE_CLASS(ZQT_Readout)
 public:
  std::vector<std::string> calls;
  // A null record means hide, and the suffix is added only when a graphic comes along. A record
  // with a graphic gives "show graphic"; no record with a graphic gives "hide graphic".
  void KOT_show_pointer_readout_graphic(KOT_Event_Record *record, ZQ_Root *graphic) override {
    calls.push_back(std::string(record ? "show" : "hide") + (graphic ? " graphic" : ""));
  }
  // Needs a record. The x position is cut to a whole number, so a drag to x 10 is logged as
  // "follow 10".
  void KOT_update_readout_graphic(KOT_Event_Record *record, ZQ_Root *) override {
    calls.push_back("follow " + std::to_string(int(record->location.x)));
  }
};
ZQ_DEFINE_CLASS(ZQT_Readout, KOT_Cursor_Selector, {}, {})

// A source part with a font, and a vertex index helper that edits the
// graphic of such a source.
class ZQT_Font_Source : public KOT_Graphic_Source {
  ZQ_DECLARE_CLASS(ZQT_Font_Source)
 public:
  ZQ_Root *font = nullptr;
  ZQ_Root *get_HK_font() { return font; }
};
// get_HK_font is declared in this class and not as an override, so it is listed by name for
// callers that hold only the base part.
const ZQ_Method_Entry k_font_source_methods[] = {ZQ_METHOD("get_HK_font", &ZQT_Font_Source::get_HK_font)};
ZQ_DEFINE_CLASS(ZQT_Font_Source, KOT_Graphic_Source, k_font_source_methods, {})

ZQ_Root *helper_edited_graphic = nullptr;
// The edit part creates its helper itself, so a test cannot hand an instance its graphic. Each
// instance therefore answers the file-level helper_edited_graphic, which the test sets beforehand
// and resets to null afterwards.
class ZQT_Vertex_Helper : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Vertex_Helper)
 public:
  ZQ_Root *owner = nullptr;
  // Keeps the master it was made for, unretained, so that a test can check the helper was created
  // for the right graphic.
  ZQ_Root *HK_init_with_master(ZQ_Root *master) {
    KOF_init();
    owner = master;
    return this;
  }
  ZQ_Root *get_HK_edited_graphic() { return helper_edited_graphic; }
};
const ZQ_Method_Entry k_vertex_helper_methods[] = {
    ZQ_METHOD("HK_init_with_master:", &ZQT_Vertex_Helper::HK_init_with_master),
    ZQ_METHOD("get_HK_edited_graphic", &ZQT_Vertex_Helper::get_HK_edited_graphic),
};
ZQ_DEFINE_CLASS(ZQT_Vertex_Helper, ZQ_Root, k_vertex_helper_methods, {})

// The label text coder: the label it was bound to and the font it set.
std::vector<std::string> label_coder_calls;
class ZQT_Label_Coder : public HK_Data_Text {
  ZQ_DECLARE_CLASS(ZQT_Label_Coder)
 public:
  ZQ_Root *label = nullptr;
  HK_Data_Text *HK_init_with_graphic(KOT_Graphic_Master *graphic) override {
    KOF_init();
    label = graphic;
    return this;
  }
  // Logs whose label is set, whether a font came, and the refit flag: the label under edit with a
  // font and refit 1 gives "edited font 1". The label is compared with helper_edited_graphic at
  // the time of the call. The uint8_t is promoted to int by to_string, so it is logged as a digit
  // and not as a character.
  void HK_set_label_font_refit(KOT_Font *font, uint8_t refit) override {
    label_coder_calls.push_back((label == helper_edited_graphic ? "edited " : "other ") +
                                std::string(font ? "font " : "nil ") + std::to_string(refit));
  }
};
ZQ_DEFINE_CLASS(ZQT_Label_Coder, HK_Data_Text, {}, {})

std::vector<std::string> &log_lines() {
  // A static list behind a function lets the log sink reach it from a lambda that captures
  // nothing. It lives as long as the process, so a test clears it before listening.
  static std::vector<std::string> lines;
  return lines;
}

// The first pair is the lower left corner and the second the upper right one; these are corner
// coordinates, not a size.
KOT_Rectangle rect(double x0, double y0, double x1, double y1) { return KOT_Rectangle{{x0, y0}, {x1, y1}}; }

// An affine shape in a view with a page layer and a document, owned by a
// layer-like graphic, drawn through an identity mapping.
struct Shape_Scene {
  // The order of the members matters, because they are destroyed in reverse: the graphic goes
  // first, before the owner, document, page layer, view and mapping that it or its neighbours
  // point to.
  ZQ_Ref<HK_Page_Point_Mapping> mapping{(new HK_Page_Point_Mapping)->KOF_init()};
  ZQ_Ref<KOT_View_Master> view{(new KOT_View_Master)->KOF_init()};
  ZQ_Ref<KOT_Page_Layer> page{(new KOT_Page_Layer)->KOT_init_with_view_master(view.get())};
  ZQ_Ref<KOT_Document> document{(new KOT_Document)->KOF_init()};
  ZQ_Ref<HK_Graphic_Master> owner{(new HK_Graphic_Master)->KOF_init()};
  ZQ_Ref<ZQT_Layer_Edit> layer_edit{static_cast<ZQT_Layer_Edit *>((new ZQT_Layer_Edit)->KOT_init_with_master(owner.get()))};
  // Empty until the constructor has set the run mode, since the graphic is to be made under mode
  // 1.
  ZQ_Ref<KOT_Graphic_Master> g{nullptr};
  HK_Shape_Edit *edit = nullptr;

  Shape_Scene() {
    // Both rectangles are the same 200 by 200 square, so the mapping changes nothing and the tests
    // can give event positions and frames in the same numbers. The maps are updated after both
    // rectangles are in place.
    mapping->HK_set_data_rect({{0, 0}, {200, 200}});
    mapping->HK_set_view_rect({{0, 0}, {200, 200}});
    mapping->HK_update_maps();
    view->page_layer = page.get();
    page->set_KOT_document(document.get());
    // Lets the page layer record up to 100 history steps. The history tests depend on this, and
    // one of them sets 0 to see recording refused.
    page->set_KOT_does_use_history(100);
    owner->edit_part = layer_edit.get();
    KOT_set_run_mode(1);
    // Made through the class record, which supplies the source, draw and edit parts that the
    // accessors below cast. There is no parent here; the view and the owner are attached by hand
    // on the next lines.
    g.reset(HK_Shape::HK_class_information()->HK_new_graphic_with_parent(nullptr));
    g->widget = view.get();
    g->owner_graphic = owner.get();
    draw()->coordinate_mapping = mapping.get();
    edit = static_cast<HK_Shape_Edit *>(g->edit_part);
    // This setting is shared by all scenes. Two scenes may be alive at once, since both install
    // the same class, but the first one destroyed clears it for the other as well.
    HK_set_frame_adapter_class(ZQT_Frame_Adapter::KOF_class_record());
  }
  // Undoes what the constructor lent. The view and the owner got their pointers by plain
  // assignment, so these are cleared before the ZQ_Ref members let go of the page layer and the
  // edit part.
  ~Shape_Scene() {
    HK_set_frame_adapter_class(nullptr);
    view->page_layer = nullptr;
    owner->edit_part = nullptr;
  }
  // The unchecked casts in these accessors hold because g is made from the HK_Shape class record
  // and keeps those parts.
  HK_Shape_Draw *draw() const { return static_cast<HK_Shape_Draw *>(g->draw_part); }
  HK_Shape_Source *source() const { return static_cast<HK_Shape_Source *>(g->source_part); }
  HK_Graphic_Style_Attributes *style() const { return static_cast<HK_Graphic_Style_Attributes *>(draw()->attributes); }
  // Each step feeds the next: the source takes the frame, the draw part pulls it, and the view
  // frame is then updated from the draw part. Tests that change a frame directly go through here
  // so that no part lags behind.
  void place(KOT_Rectangle frame) {
    source()->HK_set_frame(frame);
    draw()->HK_pull_source_data();
    draw()->HK_update_view_frame();
  }
  // Sends one event to the edit part and returns its answer: in the creation test a press answers
  // 0 and a drag that changes the frame answers 1. The tests pass type 1 for the press. A fresh
  // record is made each time, so no state carries over between events except what the edit part
  // keeps.
  uint8_t event(uint32_t type, double x, double y, uint32_t modifiers = 0) {
    ZQ_Ref<KOT_Event_Record> e((new KOT_Event_Record)->KOF_init());
    e->type = type;
    e->location = KOT_Point{x, y};
    e->modifier_flags = modifiers;
    return edit->KOT_resize_with_event(e.get());
  }
  std::string message() const { return KOF_text(layer_edit->message); }
};

// Returns a copy, so a rectangle taken before a drag does not follow later changes of the graphic.
KOT_Rectangle reference_of(KOT_Graphic_Master *g) { return g->bounds_part->bounds.reference; }

}  // namespace

TEST(EditBase, HitTestsUseTheWidenedGraphicRectangle) {
  Shape_Scene s;
  s.place(rect(10, 10, 50, 30));
  ZQ_Ref<HK_Hit_Test_Context> h((new HK_Hit_Test_Context)->KOF_init());
  // The base edit class hits anything inside the pre-check box.
  auto *base = (new HK_Graphic_Edit)->KOT_init_with_master(s.g.get());
  // The frame spans 10 to 50 by 10 to 30; widened by 4 on each side it spans 6 to 54 by 6 to 34.
  // The border itself counts: x 6 and y 34 hit, while x 5.9 and y 34.1 miss.
  struct Case {
    double x, y;
    uint8_t hit;
  } cases[] = {{30, 20, 1}, {6, 20, 1} /* 1 stroke outset + 3 tolerance */, {5.9, 20, 0}, {30, 34, 1},
               {30, 34.1, 0}};
  for (const Case &k : cases) {
    h->HK_begin_hit_test_in_at(nullptr, KOG_Point{k.x, k.y});
    EXPECT_EQ(base->KOT_hit_test(h.get()), k.hit) << k.x << "," << k.y;
    // The edit part also keeps the result in a flag, which has to follow misses as well as hits;
    // the cases alternate so that a stale flag would show.
    EXPECT_EQ(base->hit_flag_one, k.hit);
  }
  // A rectangle query touching the widened rectangle hits.
  EXPECT_EQ(base->HK_hit_test_point(rect(54, 31, 60, 40), nullptr), 1);
  // The widened right edge lies at 54. The query above starts exactly there and hits by touching;
  // this one starts half a unit further right and misses.
  EXPECT_EQ(base->HK_hit_test_point(rect(54.5, 31, 60, 40), nullptr), 0);
  // A graphic that does not draw cannot be hit, even at its centre, which was the first hit in the
  // table above.
  s.draw()->does_draw = 0;
  h->HK_begin_hit_test_in_at(nullptr, KOG_Point{30, 20});
  EXPECT_EQ(base->KOT_hit_test(h.get()), 0);
  // Created without a ZQ_Ref, so its reference is released by hand.
  base->KOF_release();
}

TEST(EditBase, HandlesMatchStrictlyWithinTheTolerance) {
  Shape_Scene s;
  s.place(rect(10, 10, 50, 30));
  ZQ_Ref<KOT_Event_Record> e((new KOT_Event_Record)->KOF_init());
  e->hit_tolerance = 3.0;  // T = 3
  s.edit->is_selected = 1;
  // The handles sit on the corners and edge middles of the frame 10,10 to 50,30, with y growing
  // upward. The point 12,28 is 2 away from the corner 10,30 in each direction and so finds the
  // upper left handle. The point 13,10 is 3 away from its nearest handle, which is no longer less
  // than the tolerance.
  struct Case {
    double x, y;
    uint32_t mode;
  } cases[] = {{10, 10, HK_RESIZE_LOWER_LEFT}, {12, 28, HK_RESIZE_UPPER_LEFT}, {50, 30, HK_RESIZE_UPPER_RIGHT},
               {50, 10, HK_RESIZE_LOWER_RIGHT}, {10, 20, HK_RESIZE_LEFT},        {30, 30, HK_RESIZE_TOP},
               {50, 20, HK_RESIZE_RIGHT},       {30, 10, HK_RESIZE_BOTTOM},      {13, 10, 0} /* exactly T away */,
               {30, 20, 0}};
  for (const Case &k : cases)
    EXPECT_EQ(s.edit->HK_resize_mode_at_point(e.get(), KOT_Point{k.x, k.y}), k.mode) << k.x << "," << k.y;
  // Only the handles of the mask; none when not selected.
  s.edit->handle_mask = HK_handle_bit(HK_RESIZE_RIGHT);
  // The same point found the upper right handle in the table above. With only the right handle's
  // bit in the mask it finds nothing, while the middle of the right edge still answers.
  EXPECT_EQ(s.edit->HK_resize_mode_at_point(e.get(), KOT_Point{50, 30}), 0u);
  EXPECT_EQ(s.edit->HK_resize_mode_at_point(e.get(), KOT_Point{50, 20}), uint32_t(HK_RESIZE_RIGHT));
  s.edit->is_selected = 0;
  EXPECT_EQ(s.edit->HK_resize_mode_at_point(e.get(), KOT_Point{50, 20}), 0u);
}

TEST(EditBase, DragCreationGrowsFromThePressToTheUpperRight) {
  Shape_Scene s;
  s.edit->is_selected = 1;
  // An unsized graphic with an undetermined handle makes the press start a creation. With a fixed
  // size state the press starts a resize instead, as the edit mode test shows.
  s.edit->size_state = KOT_SIZE_STATE_UNSIZED;
  s.edit->active_handle = HK_RESIZE_UNDETERMINED;
  s.draw()->does_draw = 0;
  // The press only starts the drag and changes no frame, so it answers 0. The first drag gives the
  // graphic its frame and answers 1.
  EXPECT_EQ(s.event(1, 0, 0), 0);
  EXPECT_EQ(s.edit->resize_state, uint32_t(HK_RESIZE_STATE_CREATING));
  EXPECT_EQ(s.message(), "Drag To Create");
  EXPECT_EQ(s.event(HK_EDIT_EVENT_MOUSE_DRAGGED, 10, 5), 1);
  const KOT_Rectangle r = reference_of(s.g.get());
  EXPECT_DOUBLE_EQ(r.minimum.x, 0);
  EXPECT_DOUBLE_EQ(r.minimum.y, 0);
  EXPECT_DOUBLE_EQ(r.maximum.x, 10);
  EXPECT_DOUBLE_EQ(r.maximum.y, 5);
  EXPECT_EQ(s.draw()->does_draw, 1);  // made to draw once it has a frame
  EXPECT_EQ(s.edit->active_handle, uint32_t(HK_RESIZE_UNDETERMINED));
  // The graphic draws by now, so the message changes from the creation text to the resize text.
  // The text is compared letter by letter, including its spelling.
  s.event(HK_EDIT_EVENT_MOUSE_DRAGGED, 12, 6);
  EXPECT_EQ(s.message(), "Resize Undertermined");
  // The release ends the drag: the state goes back to none and the message is emptied, while the
  // document stays marked as changed.
  s.event(HK_EDIT_EVENT_MOUSE_UP, 12, 6);
  EXPECT_EQ(s.edit->resize_state, uint32_t(HK_RESIZE_STATE_NONE));
  EXPECT_EQ(s.message(), "");
  EXPECT_EQ(s.document->get_KOTN_is_changed(), 1);
}

TEST(EditBase, CornerDragsKeepTheAspectByType) {
  // The frame starts as 4 by 2 and the pointer pulls the corner to 10,2. Type 3 keeps the ratio of
  // 2 to 1, so width 10 gives height 5. Type 1 adds the same amount to both sides: the width grew
  // by 6, so the height becomes 2 + 6 = 8. Type 0 follows the pointer and leaves the height at 2.
  struct Case {
    uint32_t aspect;
    double width, height;
  } cases[] = {{3, 10, 5}, {1, 10, 8}, {0, 10, 2}};
  for (const Case &k : cases) {
    // A new scene for each type, because the drag changes the frame that the expected numbers
    // start from.
    Shape_Scene s;
    s.place(rect(0, 0, 4, 2));
    s.edit->is_selected = 1;
    s.edit->size_state = KOT_SIZE_STATE_FIXED;
    s.edit->active_handle = HK_RESIZE_UPPER_RIGHT;
    s.edit->set_HK_maintain_aspect_type(k.aspect);
    s.event(1, 4, 2);
    // The pointer moves along x only, so any change in height comes from the aspect type.
    s.event(HK_EDIT_EVENT_MOUSE_DRAGGED, 10, 2);
    const KOT_Rectangle r = reference_of(s.g.get());
    EXPECT_DOUBLE_EQ(r.maximum.x - r.minimum.x, k.width) << k.aspect;
    EXPECT_DOUBLE_EQ(r.maximum.y - r.minimum.y, k.height) << k.aspect;
  }
}

TEST(EditBase, EdgeDragsFlipsAndRefusals) {
  Shape_Scene s;
  s.place(rect(0, 0, 4, 2));
  s.edit->is_selected = 1;
  s.edit->size_state = KOT_SIZE_STATE_FIXED;
  s.edit->active_handle = HK_RESIZE_RIGHT;
  // With the alternate key an edge drag changes nothing.
  s.event(1, 4, 1);
  EXPECT_EQ(s.event(HK_EDIT_EVENT_MOUSE_DRAGGED, 9, 1, HK_EDIT_EVENT_ALTERNATE_KEY), 0);
  // The edge stays at 4 although the pointer went to 9, which matches the answer 0 above.
  EXPECT_DOUBLE_EQ(reference_of(s.g.get()).maximum.x, 4);
  // Past the left edge the frame flips and the mode follows.
  s.event(HK_EDIT_EVENT_MOUSE_DRAGGED, -2, 1);
  // The right edge is pulled from 4 to -2, past the left edge at 0. The old left edge becomes the
  // right one, so the frame runs from -2 to 0 and the handle in use is now the left one.
  EXPECT_DOUBLE_EQ(reference_of(s.g.get()).minimum.x, -2);
  EXPECT_DOUBLE_EQ(reference_of(s.g.get()).maximum.x, 0);
  EXPECT_EQ(s.edit->active_handle, uint32_t(HK_RESIZE_LEFT));
  s.event(HK_EDIT_EVENT_MOUSE_UP, -2, 1);
  // A locked graphic ignores resize events.
  s.edit->is_locked = 1;
  EXPECT_EQ(s.event(1, 0, 0), 0);
  // The release above had already set the state to none, so finding it unchanged shows that the
  // press on the locked graphic started no drag.
  EXPECT_EQ(s.edit->resize_state, uint32_t(HK_RESIZE_STATE_NONE));
}

TEST(EditBase, StatusTextsOfTheResizeModes) {
  // The second argument tells whether the graphic draws already. With 0 the answer for mode 6 is
  // the creation text, where a drawing graphic gets a text for its mode. Mode 9 has no text and
  // gives null, so a caller has to be ready for that.
  EXPECT_STREQ(HK_Graphic_Edit::HK_resize_status_text_draws(0, 1), "Resize Undertermined");
  EXPECT_STREQ(HK_Graphic_Edit::HK_resize_status_text_draws(3, 1), "Resize Horizontally");
  EXPECT_STREQ(HK_Graphic_Edit::HK_resize_status_text_draws(4, 1), "Resize Vertically");
  EXPECT_STREQ(HK_Graphic_Edit::HK_resize_status_text_draws(8, 1), "Resize From Lower Right");
  EXPECT_STREQ(HK_Graphic_Edit::HK_resize_status_text_draws(6, 0), "Drag To Create");
  EXPECT_EQ(HK_Graphic_Edit::HK_resize_status_text_draws(9, 1), nullptr);
}

TEST(EditBase, ContextMenuOfALockedGraphic) {
  Shape_Scene s;
  ZQ_Ref<ZQT_Inspector> inspector(static_cast<ZQT_Inspector *>((new ZQT_Inspector)->KOF_init()));
  // The menu finds the inspector through the document, so it must be set there before the menu is
  // built.
  s.document->set_KOTN_inspector_controller_field(inspector.get());
  s.edit->is_locked = 1;
  Console_Reports reports;  // no pop-up behaviour is registered
  ZQ_Ref<HK_Context_Menu> menu(s.edit->HK_build_context_menu(nullptr));
  ASSERT_EQ(menu->get_HK_item_count(), 5u);  // title, Cut, Copy, Delete, Inspector
  // Item 0 is the title line, which names the graphic and cannot be chosen. The commands therefore
  // start at index 1.
  EXPECT_EQ(menu->HK_item_at(0)->is_enabled, 0);
  EXPECT_EQ(menu->HK_item_at(0)->title->KOF_utf8_value(), "Affine");
  // Locking disables the commands that would remove the graphic, Cut and Delete. Copy and the
  // inspector leave it as it is and stay enabled. Each item also keeps the key its title is looked
  // up under.
  struct Case {
    uint32_t index;
    const char *title, *key;
    uint8_t enabled;
  } cases[] = {{1, "Cut", "cut_title", 0}, {2, "Copy", "copy_title", 1}, {3, "Delete", "delete_title", 0},
               {4, "Inspector\u2026", "inspector_title", 1}};
  for (const Case &k : cases) {
    HK_Context_Menu_Item *item = menu->HK_item_at(k.index);
    EXPECT_EQ(item->title->KOF_utf8_value(), k.title);
    EXPECT_EQ(KOF_text(item->key), k.key);
    EXPECT_EQ(item->is_enabled, k.enabled) << k.title;
  }
  // Showing the graphic in the inspector asks it to inspect the master.
  EXPECT_EQ(s.edit->KOT_show_in_inspector(inspector.get()), 1);
  EXPECT_EQ(inspector->inspected, static_cast<ZQ_Root *>(s.g.get()));
  // Without an inspector of kind 2 or 3 there is no "Inspector" entry.
  inspector->kind = 1;
  s.edit->is_locked = 0;
  ZQ_Ref<HK_Context_Menu> plain(s.edit->HK_build_context_menu(nullptr));
  // The title, Cut, Copy and Delete remain. Cut, at index 1, is enabled this time because the lock
  // was taken off before the menu was built.
  EXPECT_EQ(plain->get_HK_item_count(), 4u);
  EXPECT_EQ(plain->HK_item_at(1)->is_enabled, 1);
}

TEST(Highlight, ModeFourRecoloursAndModeTwoRestoresExactly) {
  Shape_Scene s;
  HK_Graphic_Style_Attributes *a = s.style();
  a->fill_mode = HK_FILL_WINDING;
  // The fill gets a partial alpha and a palette index of 5, so the exact comparison after mode 2
  // also covers those fields and not just the visible colour.
  const KOT_Color_Record fill{0, 0.1f, 0.6f, 0.3f, 0.8f, 0, 0, 5}, stroke{0, 0.4f, 0.2f, 0.9f, 1, 0, 0, -1};
  HK_set_color_record(a->fill_color, fill);
  HK_set_color_record(a->stroke_color, stroke);
  EXPECT_EQ(s.edit->HK_set_highlight(4), 1);
  // These are references into the live records, so the checks below see the colours as they are
  // after highlighting.
  const KOT_Color_Record &f = a->fill_color->color, &k = a->stroke_color->color;
  EXPECT_FLOAT_EQ(f.component_1, 0.21f);
  EXPECT_FLOAT_EQ(f.component_2, 0.27f);
  EXPECT_FLOAT_EQ(f.component_3, 0.31f);
  EXPECT_FLOAT_EQ(f.component_4, 1);
  // The highlight colour belongs to no palette entry, so the index 5 is replaced by -1 until the
  // saved record comes back.
  EXPECT_EQ(f.index, -1);
  EXPECT_FLOAT_EQ(k.component_1, 1);
  EXPECT_FLOAT_EQ(k.component_3, 1);
  EXPECT_EQ(s.edit->get_HK_highlight_mode(), 4u);
  EXPECT_EQ(s.edit->HK_set_highlight(2), 1);
  // The whole records are compared, so a restore that brought back the colour but not the index or
  // alpha would fail here.
  EXPECT_TRUE(HK_color_records_equal(&a->fill_color->color, &fill));
  EXPECT_TRUE(HK_color_records_equal(&a->stroke_color->color, &stroke));
  // Without a stroke the highlighted fill is white; style 0 answers 0.
  a->stroke_mode = 0;
  s.edit->HK_set_highlight(4);
  // With a stroke this component was 0.27; now it is 1, which tells the white highlight from the
  // ordinary one.
  EXPECT_FLOAT_EQ(a->fill_color->color.component_2, 1);
  s.edit->HK_set_highlight(2);
  // Set after mode 2 has restored the colours, so the last check shows that the refused highlight
  // left the fill alone.
  s.edit->set_HK_highlight_style(HK_HIGHLIGHT_OFF);
  EXPECT_EQ(s.edit->HK_set_highlight(4), 0);
  EXPECT_TRUE(HK_color_records_equal(&a->fill_color->color, &fill));
}

TEST(Highlight, ModeZeroWhileHighlightedKeepsTheHighlightedColours) {
  Shape_Scene s;
  HK_Graphic_Style_Attributes *a = s.style();
  a->fill_mode = HK_FILL_WINDING;
  s.edit->HK_set_highlight(4);
  // Mode 0 leaves the highlighted state without giving the saved colours back. The highlight
  // colour is then what the next mode 4 saves, and so what mode 2 restores: 0.21 instead of the
  // original fill.
  EXPECT_EQ(s.edit->HK_set_highlight(0), 1);
  EXPECT_EQ(s.edit->get_HK_highlight_mode(), 0u);
  s.edit->HK_set_highlight(4);
  s.edit->HK_set_highlight(2);
  EXPECT_FLOAT_EQ(a->fill_color->color.component_1, 0.21f);  // the new normal
}

TEST(Emphasis, HalvesAlphaColoursTargetsAndRestoresWithoutHighlight) {
  Shape_Scene s;
  HK_Graphic_Style_Attributes *a = s.style();
  a->fill_mode = HK_FILL_WINDING;
  // Mode 8 multiplies both alphas by one half, here from 1 to 0.5, without a highlight being
  // active.
  EXPECT_EQ(s.edit->HK_set_emphasis(8), 1);
  EXPECT_FLOAT_EQ(a->fill_color->color.component_4, 0.5f);
  EXPECT_FLOAT_EQ(a->stroke_color->color.component_4, 0.5f);
  // Ending the emphasis returns the colours it found.
  s.edit->HK_set_emphasis(2);
  EXPECT_FLOAT_EQ(a->fill_color->color.component_4, 1);
  EXPECT_FLOAT_EQ(a->stroke_color->color.component_4, 1);
  // Modes 4 to 7 colour the fill (or the stroke without a fill).
  s.edit->HK_set_emphasis(7);
  EXPECT_FLOAT_EQ(a->fill_color->color.component_1, 1);
  EXPECT_FLOAT_EQ(a->fill_color->color.component_2, 0);
  s.edit->HK_set_emphasis(2);
  // Without a fill the emphasis colour has to go to the stroke, so the next check reads the stroke
  // and not the fill.
  a->fill_mode = 0;
  s.edit->HK_set_emphasis(5);
  EXPECT_FLOAT_EQ(a->stroke_color->color.component_2, 1);
  s.edit->HK_set_emphasis(2);
  // Emphasis 3 only acts on highlight 4.
  EXPECT_EQ(s.edit->HK_set_emphasis(3), 0);
  // The same call was refused a line earlier; the active highlight is what makes it count. The
  // highlight mode stays 4 throughout, though the stroke shows its saved black again and not the
  // highlight's white.
  s.edit->HK_set_highlight(4);
  EXPECT_EQ(s.edit->HK_set_emphasis(3), 1);
  EXPECT_EQ(s.edit->get_HK_highlight_mode(), 4u);
  EXPECT_FLOAT_EQ(a->stroke_color->color.component_1, 0);  // the saved (black) stroke
}

TEST(History, TransitionEntriesCountersAndTheLimit) {
  Shape_Scene s;
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init());
  title->KOF_set_from_utf8("Step");
  // A refused type answers 0 and leaves no entry, so the count of three below comes from the two
  // calls that follow.
  EXPECT_EQ(s.edit->HK_record_history_type(title.get(), HK_HISTORY_REFUSED), 0);
  EXPECT_EQ(s.edit->HK_record_history_type(title.get(), HK_HISTORY_DRAW_PART), 1);
  EXPECT_EQ(s.edit->HK_record_history_type(title.get(), HK_HISTORY_SOURCE_PART), 1);
  // Two calls make three entries. Going from the draw part (14) to the source part (13) first
  // stores the state of the component used before, as a "Transition" of type 14, and then the new
  // entry, which gives 14, 14, 13.
  ASSERT_EQ(s.edit->KOT_history_step_count(), 3u);
  const uint32_t *types = s.edit->history_types->elements;
  EXPECT_EQ(types[0], 14u);
  EXPECT_EQ(types[1], 14u);
  EXPECT_EQ(types[2], 13u);
  EXPECT_EQ(s.edit->history_titles->elements[1]->KOF_utf8_value(), "Transition");
  // last_history_index names the newest entry, counted from 0, while history_index stands one past
  // it.
  EXPECT_EQ(s.edit->last_history_index, 2u);
  EXPECT_EQ(s.edit->history_index, 3u);
  // A whole-graphic entry follows a component one without a transition.
  s.edit->HK_record_history_type(title.get(), HK_HISTORY_GRAPHIC);
  EXPECT_EQ(s.edit->KOT_history_step_count(), 4u);
  // With the page layer's limit 0 only "Last State" entries are recorded.
  s.page->set_KOT_does_use_history(0);
  // The limit is looked up at each call, so lowering it to 0 affects a graphic that already has
  // entries. The refused call adds nothing, which is why the next one brings the count from 4 to
  // 5.
  EXPECT_EQ(s.edit->HK_record_history_type(title.get(), HK_HISTORY_SOURCE_PART), 0);
  EXPECT_EQ(s.edit->HK_record_history_type(title.get(), HK_HISTORY_LAST_STATE), 1);
  EXPECT_EQ(s.edit->KOT_history_step_count(), 5u);
  EXPECT_EQ(s.edit->last_history_index, 4u);
  EXPECT_EQ(s.edit->history_index, 4u);  // type 2 leaves the redo count
}

TEST(History, UndoRestoresEveryComponentTouchedOnTheWay) {
  Shape_Scene s;
  Console_Reports quiet;  // the owner offers no subcoordinates
  s.place(rect(0, 0, 10, 10));
  // The starting width is set by hand so that the value to come back, 1, differs from the 4 set
  // later.
  s.style()->line_width = 1;
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init());
  s.edit->HK_record_history_type(title.get(), HK_HISTORY_SOURCE_PART);  // 0: frame 10 x 10
  s.place(rect(0, 0, 30, 30));
  s.edit->HK_record_history_type(title.get(), HK_HISTORY_ATTRIBUTES);   // 1: transition 13, 2: width 1
  s.style()->line_width = 4;
  ASSERT_EQ(s.edit->KOT_history_step_count(), 3u);
  // Stepping back to entry 0 crosses entries of two kinds. The source entry alone would bring back
  // the frame but leave the width at 4, so the attributes are restored on the way as well.
  EXPECT_EQ(s.edit->HK_apply_history_step_mode(0, 1), 1);
  // "Last State" was recorded first, then both components came back.
  EXPECT_EQ(s.edit->history_types->elements[3], uint32_t(HK_HISTORY_LAST_STATE));
  EXPECT_FLOAT_EQ(s.style()->line_width, 1);
  EXPECT_DOUBLE_EQ(reference_of(s.g.get()).maximum.x, 10);
  // Both counters now stand at the entry that was applied, although later entries are still there
  // to be redone.
  EXPECT_EQ(s.edit->last_history_index, 0u);
  EXPECT_EQ(s.edit->history_index, 0u);
  // Redo to the last state restores the whole graphic.
  EXPECT_EQ(s.edit->HK_apply_history_step_mode(3, 1), 1);
  EXPECT_FLOAT_EQ(s.style()->line_width, 4);
  EXPECT_DOUBLE_EQ(reference_of(s.g.get()).maximum.x, 30);
}

// A history step archives and restores with the document's shared copy
// coder; once the step is over that coder holds neither the document nor
// it as its context (a copy made after the document closed would read it).
TEST(History, AStepLeavesTheSharedCopyCoderAsItFoundIt) {
  Shape_Scene s;
  Console_Reports quiet;
  // The document normally gets its copy coder from a user facility; a local one is made here so
  // that the test can hold the same coder and look at it between the steps.
  ZQ_Ref<KOT_User_Facility> facility((new KOT_User_Facility)->KOT_init_with_kind(KOT_FACILITY_LOCAL));
  auto *options = dynamic_cast<KOT_Encoding_Options *>(facility->get_KOT_encoding_options());
  ASSERT_NE(options, nullptr);
  KOT_Dictionary_Coder *shared = options->get_KOT_copy_coder();
  ASSERT_NE(shared, nullptr);
  // Set before the first step is recorded, so that recording and restoring both go through the
  // shared coder. The facility is only lent to the document.
  s.document->user_facility = facility.get();
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init());
  s.place(rect(0, 0, 10, 10));
  ASSERT_EQ(s.edit->HK_record_history_type(title.get(), HK_HISTORY_SOURCE_PART), 1);
  // Checked once after recording and again after applying, because the two directions use the
  // coder separately and each has to clean up after itself.
  EXPECT_EQ(shared->get_KOT_document(), nullptr);
  EXPECT_EQ(shared->get_KOT_context(), nullptr);
  s.place(rect(0, 0, 30, 30));
  ASSERT_EQ(s.edit->HK_apply_history_step_mode(0, 1), 1);
  EXPECT_DOUBLE_EQ(reference_of(s.g.get()).maximum.x, 10);
  EXPECT_EQ(shared->get_KOT_document(), nullptr);
  EXPECT_EQ(shared->get_KOT_context(), nullptr);
  // The facility is declared after the scene and is therefore released before it, so the document
  // must let go of the pointer first.
  s.document->user_facility = nullptr;
}

TEST(History, AnEntryOfAnotherClassIsNotDecodedInline) {
  Shape_Scene s;
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init());
  for (uint32_t type : {13u, 14u, 13u, 14u}) s.edit->HK_record_history_type(title.get(), type);
  // Entries: 13, 14 (transition 13... ) -- find the last draw-part entry.
  uint32_t index = 0;
  // Each change of type adds a transition, so the four calls give 13, 13, 14, 14, 13, 13, 14. The
  // condition accepts only entry 3, a transition of the draw-part type, and the check below stops
  // the test if the entries come out differently.
  for (uint32_t i = 0; i < s.edit->KOT_history_step_count(); ++i)
    if (s.edit->history_types->elements[i] == HK_HISTORY_DRAW_PART && i == 3) index = i;
  ASSERT_EQ(index, 3u);
  // Its archive replaced by one of a source part.
  ZQ_Ref<KOT_Binary_Dictionary_Coder> coder((new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
      0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_COPY)));
  // The class name has to be in the archive, since it is what tells the decoder that this is not a
  // draw part. The search for HK_Shape_Source below confirms that it was written.
  coder->set_KOT_does_encode_class(1);
  coder->KOT_encode_root_object(s.g->source_part);
  ZQ_Ref<KOF_Bytes> bytes((new KOF_Bytes)->KOF_init());
  ASSERT_EQ(KOF_compress_string_to_bytes(coder->get_KOT_encoding(), bytes.get()), 0);
  ASSERT_NE(KOF_text(coder->get_KOT_encoding()).find("HK_Shape_Source"), std::string::npos);
  // Only the bytes are exchanged. The entry keeps its type 14, so it now promises a draw part and
  // holds a source part.
  s.edit->history_archives->elements[3]->KOF_copy_contents_of(bytes.get());
  s.edit->last_history_index = 0;
  Console_Reports quiet;
  Quiet_Log quiet_log;
  log_lines().clear();
  // Collects the log lines of this one step. The sink is removed right after it, before any check,
  // so that nothing later is added to the list.
  ZQP_set_system_log_sink([](const char *line) { log_lines().push_back(line); });
  const uint8_t restored = s.edit->HK_apply_history_step_mode(3, 0);
  ZQP_set_system_log_sink(nullptr);
  EXPECT_EQ(restored, 0);
  // Stops the test here if lines are missing, because the checks below index into the list.
  ASSERT_GE(log_lines().size(), 3u);
  EXPECT_EQ(log_lines()[0], "ERROR: History type: 14[3] did not unarchive inline.");
  // Searching backwards from position 0 can match only at the start, so this tests the beginning
  // of the line and leaves the rest of it open.
  EXPECT_EQ(log_lines()[1].rfind("ERROR: new_component:", 0), 0u);
  EXPECT_EQ(log_lines()[2], "ERROR: old_component:HK_Shape_Draw");
}

TEST(EditArchive, SavedColoursTravelUnderTheAttributesKeyNames) {
  Shape_Scene s;
  HK_Graphic_Style_Attributes *a = s.style();
  a->fill_mode = HK_FILL_WINDING;
  // The gradient type and the fill are set before the highlight, which saves them. It is these
  // saved values that the archive has to carry.
  a->gradient_type = 3;
  HK_set_color_record(a->fill_color, KOT_Color_Record{0, 0.3f, 0.3f, 0.3f, 1, 0, 0, -1});
  s.edit->set_HK_rotation_angle(0.25);
  s.edit->HK_set_highlight(4);
  ZQ_Ref<KOT_Binary_Dictionary_Coder> coder((new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
      0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_COPY)));
  coder->KOT_encode_root_object(s.edit);
  // Joins the coder's keys into one string with spaces, for the searches below and for the failure
  // message.
  const std::string keys = [&] {
    std::string all;
    KOF_String_List *list = coder->get_KOT_keys();
    for (uint32_t i = 0; i < list->length; ++i) all += KOF_text(list->elements[i]) + " ";
    return all;
  }();
  for (const char *key : {"rotation_angle", "highlight_mode", "stroke_mode", "fill_color", "gradient_end_color"})
    EXPECT_NE(keys.find(key), std::string::npos) << key << " in " << keys;
  ZQ_Ref<KOF_String> archive((new KOF_String)->KOF_init());
  // The text is copied into a string of its own, so the archive does not depend on the coder it
  // came from.
  archive->KOF_copy_contents_of(coder->get_KOT_encoding());
  // Read into a fresh graphic's edit part: highlighted, normal colours known.
  Shape_Scene t;
  ZQ_Ref<KOT_Binary_Dictionary_Coder> reader((new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
      0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_COPY)));
  reader->set_KOT_owner(t.g.get());  // an edit part takes its master from the coder.get()
  // Decoding into an existing object hands back a reference to that same object. The extra retain
  // pays for it, and the release after the check balances it.
  t.edit->KOF_retain();
  ZQ_Root *back = reader->KOT_decode_root_object_from_string(t.edit, archive.get());
  ASSERT_EQ(back, static_cast<ZQ_Root *>(t.edit));
  back->KOF_release();
  EXPECT_DOUBLE_EQ(t.edit->get_HK_rotation_angle(), 0.25);
  EXPECT_EQ(t.edit->get_HK_highlight_mode(), 4u);
  EXPECT_FLOAT_EQ(t.edit->saved_fill_color.component_1, 0.3f);
  // The saved gradient type is restored into the graphic's attributes record.
  EXPECT_EQ(t.edit->saved_gradient_type, 3u);
  EXPECT_EQ(t.style()->gradient_type, 3u);
  t.style()->fill_mode = HK_FILL_WINDING;
  // Ending the highlight in the second graphic puts the saved 0.3 into its fill. That colour was
  // set only in the first graphic, so it must have come through the archive.
  EXPECT_EQ(t.edit->HK_set_highlight(2), 1);
  EXPECT_FLOAT_EQ(t.style()->fill_color->color.component_1, 0.3f);
}

TEST(EditSeams, InterfacesReportUntilAClassTakesThemOn) {
  {
    // This block comes before the scene is made, because a Shape_Scene would install its own frame
    // adapter and the engine's class would not be the one created.
    Console_Reports reports;
    // The engine's frame-geometry adapter takes the frame adapter on.
    ZQ_Ref<HK_Frame_Adapter_Interface> adapter(HK_new_frame_adapter());
    EXPECT_EQ(adapter->get_KOF_class(), KOF_class_from_name(HK_FRAME_ADAPTER_CLASS));
    EXPECT_NE(adapter->get_KOF_class(), HK_Frame_Adapter_Interface::KOF_class_record());
    // A null graphic is accepted by the engine's adapter: binding it and setting a frame report
    // nothing, which is why the count is still 0.
    adapter->HK_bind_to_graphic(nullptr);
    adapter->HK_adapter_set_frame(rect(0, 0, 1, 1));
    EXPECT_EQ(reports.count(), 0u);
    // The pop-up interface itself reports.
    ZQ_Ref<HK_Popup_Behaviour_Interface> popup((new HK_Popup_Behaviour_Interface)->HK_init_with_graphic(nullptr));
    popup->HK_set_context_menu(nullptr);
    // The count rises from 0 to 1, so the report comes from the pop-up call alone.
    EXPECT_EQ(reports.count(), 1u);
  }
  // The document's own (native) cursor set gets the drag's cursors.
  Shape_Scene s;
  ZQ_Ref<KOT_Native_Cursor_Set> cursors(static_cast<KOT_Native_Cursor_Set *>(
      (new KOT_Native_Cursor_Set)->KOT_init_with_owner_holder(nullptr, nullptr)));
  s.document->set_KOT_cursor_set(cursors.get());
  s.edit->is_selected = 1;
  // Not drawing yet, so the press counts as the start of a creation and picks the cursor that goes
  // with it.
  s.draw()->does_draw = 0;
  s.event(1, 0, 0);
  ZQ_Root *creating = cursors->get_KOT_nesw_resize_cursor();  // "Drag To Create"
  ASSERT_NE(creating, nullptr);
  EXPECT_EQ(cursors->get_KOT_current_cursor(), creating);
  // Despite its name this getter answers the cursor object while a drag is running, and null once
  // the mouse is released.
  EXPECT_EQ(s.edit->get_HK_status_text(), creating);
  s.event(HK_EDIT_EVENT_MOUSE_UP, 0, 0);
  EXPECT_EQ(s.edit->get_HK_status_text(), nullptr);
  // The cursor set is declared after the scene and is released before it, so the document must not
  // keep the pointer.
  s.document->set_KOT_cursor_set(nullptr);
}

TEST(EditSeams, AShadowedCircleIsDrawnOncePerShadowCopyAndOnceItself) {
  ZQ_Ref<HK_Page_Point_Mapping> mapping((new HK_Page_Point_Mapping)->KOF_init());
  KOT_set_run_mode(1);
  ZQ_Ref<KOT_Graphic_Master> g(HK_Circle::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  g->edit_part->does_draw_through_edit_part = 0;
  auto *draw = static_cast<HK_Circle_Draw *>(g->draw_part);
  auto *style = static_cast<HK_Graphic_Style_Attributes *>(draw->attributes);
  // No fill, so the drawing is counted by its strokes.
  style->fill_mode = 0;
  draw->HK_pull_source_data();
  // Draws the circle into a new recording context with the given shadow type and counts how often
  // "stroke" occurs in the recorded calls. Any call whose name contains the word is counted, so
  // the result is useful as a ratio between two drawings and not as a number of lines.
  auto strokes = [&](uint32_t shadow) {
    style->shadow_type = shadow;
    ZQ_Ref<HK_Recording_Context> c((new HK_Recording_Context)->KOF_init());
    c->culling = 0;
    draw->HK_draw_in_context(c.get());
    const std::string calls = KOF_text(c->get_HK_recorded_calls());
    size_t n = 0;
    for (size_t at = calls.find("stroke"); at != std::string::npos; at = calls.find("stroke", at + 1)) n++;
    return n;
  };
  const size_t plain = strokes(0);
  // With a plain count of 0 the comparison below would read 0 equals 0 times 6 and pass without
  // any drawing.
  ASSERT_GT(plain, 0u);
  EXPECT_EQ(strokes(1), plain * 6);  // five shadow copies (count 5), then the circle
}

TEST(EditBase, TheCreationToolMakesASelectedBlueGraphic) {
  KOT_set_run_mode(1);
  // Only a class and no finished graphic is passed in, so the frame is still to be dragged out.
  // That is why the result comes back selected and marked as being edited.
  ZQ_Ref<ZQ_Root> made(HK_Shape_Edit::HK_new_graphic_of_kind_variant_parent(HK_Shape::KOF_class_record(), 0, nullptr));
  auto *g = dynamic_cast<KOT_Graphic_Master *>(made.get());
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->get_KOF_class(), HK_Shape::KOF_class_record());
  EXPECT_EQ(g->edit_part->is_selected, 1);
  EXPECT_EQ(g->edit_part->is_being_edited, 1);
  HK_Graphic_Attributes *a = static_cast<HK_Graphic_Draw *>(g->draw_part)->attributes;
  EXPECT_EQ(a->fill_mode, uint32_t(HK_FILL_WINDING));
  // The comparison takes pointers, so the expected blue is wrapped in a temporary array to get an
  // address. The temporary lasts until the end of the statement, which is long enough for the
  // call.
  EXPECT_TRUE(HK_color_records_equal(&a->fill_color->color, std::array<KOT_Color_Record, 1>{
                                                                 KOT_Color_Record{0, 0, 0, 1, 1, 0, 0, -1}}.data()));
  // A class without a record makes nothing.
  EXPECT_EQ(HK_Graphic_Edit::HK_new_graphic_of_kind_variant_parent(ZQ_Root::KOF_class_record(), 0, nullptr), nullptr);
}

TEST(EditBase, ThePointerReadOutFollowsAShownPanelThroughTheDrag) {
  // Runs the same drag twice. With dismiss kind 1 the panel is told about it; with kind 0 it must
  // not be called at all.
  for (uint32_t dismiss_kind : {1u, 0u}) {
    Shape_Scene s;
    ZQ_Ref<ZQT_Readout> readout(static_cast<ZQT_Readout *>((new ZQT_Readout)->KOF_init()));
    readout->set_KOT_dismiss_kind(dismiss_kind);
    s.layer_edit->readout = readout.get();
    s.edit->is_selected = 1;
    s.draw()->does_draw = 0;
    s.event(1, 0, 0);
    s.event(HK_EDIT_EVENT_MOUSE_DRAGGED, 10, 5);
    s.event(HK_EDIT_EVENT_MOUSE_DRAGGED, 12, 6);
    s.event(HK_EDIT_EVENT_MOUSE_UP, 12, 6);
    // The panel is shown once, follows each of the two drags with the pointer's x, and is hidden
    // at the release.
    const std::vector<std::string> expected =
        dismiss_kind ? std::vector<std::string>{"show graphic", "follow 10", "follow 12", "hide graphic"}
                     : std::vector<std::string>{};
    EXPECT_EQ(readout->calls, expected) << dismiss_kind;
    EXPECT_EQ(s.message(), "");
    // The panel's reference ends before the scene's, so the layer's edit part must let go of it
    // first.
    s.layer_edit->readout = nullptr;
  }
}

TEST(EditBase, EditModeTwoHandsResizeEventsToPointEditing) {
  Shape_Scene s;
  s.place(rect(0, 0, 4, 2));
  s.edit->is_selected = 1;
  s.edit->size_state = KOT_SIZE_STATE_FIXED;
  // One press record serves both modes, so the different outcomes come from the edit mode alone.
  ZQ_Ref<KOT_Event_Record> e((new KOT_Event_Record)->KOF_init());
  e->type = 1;
  e->location = KOT_Point{4, 2};
  s.edit->set_KOT_edit_mode(HK_EDIT_MODE_POINTS);
  {
    Console_Reports reports;  // the affine shape has no points to edit
    // This goes through KOT_resize_with_event_record, the entry that looks at the edit mode;
    // Shape_Scene::event calls KOT_resize_with_event instead. In points mode the press is answered
    // with 0 and one report, and no resize starts.
    EXPECT_EQ(s.edit->KOT_resize_with_event_record(e.get()), 0);
    EXPECT_EQ(reports.count(), 1u);
  }
  EXPECT_EQ(s.edit->resize_state, uint32_t(HK_RESIZE_STATE_NONE));
  s.edit->set_KOT_edit_mode(HK_EDIT_MODE_FRAME);
  s.edit->KOT_resize_with_event_record(e.get());
  EXPECT_EQ(s.edit->resize_state, uint32_t(HK_RESIZE_STATE_RESIZING));
}

TEST(EditBase, TheVertexHelperIsMadeOnceAndLeadsToTheEditedLabelsFont) {
  Shape_Scene s;
  // The engine's own helper, for this graphic and without a label yet:
  // the font operations do nothing.
  HK_set_label_text_coder_class(ZQT_Label_Coder::KOF_class_record());
  // The list is shared by the whole file, so it is emptied before the first check that expects no
  // calls.
  label_coder_calls.clear();
  s.edit->HK_ensure_vertex_index_helper();
  auto *own = dynamic_cast<HK_Vertex_Index_Helper *>(s.draw()->vertex_index_helper);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->get_HK_network_owner(), static_cast<KOT_Graphic_Master *>(s.g.get()));
  EXPECT_EQ(s.edit->HK_vertex_index_helper_font(), nullptr);
  s.edit->HK_set_label_font(nullptr);
  EXPECT_TRUE(label_coder_calls.empty());
  // The pointer is cleared before the helper is released, so the draw part never refers to a dead
  // object. It also makes room for the next helper, since an existing one is kept.
  s.draw()->vertex_index_helper = nullptr;
  own->KOF_release();

  ZQ_Ref<HK_Graphic_Master> label((new HK_Graphic_Master)->KOF_init());
  ZQ_Ref<ZQT_Font_Source> source(static_cast<ZQT_Font_Source *>((new ZQT_Font_Source)->KOF_init()));
  ZQ_Ref<KOT_Font> font(static_cast<KOT_Font *>((new KOT_Font)->KOF_init()));
  // The font is reached in steps: the helper answers the label, the label has this source part,
  // and the source answers the font by name.
  source->font = font.get();
  label->source_part = source.get();
  helper_edited_graphic = label.get();
  HK_set_vertex_index_helper_class(ZQT_Vertex_Helper::KOF_class_record());
  s.edit->HK_ensure_vertex_index_helper();
  auto *helper = dynamic_cast<ZQT_Vertex_Helper *>(s.draw()->vertex_index_helper);
  ASSERT_NE(helper, nullptr);
  // The helper was made for the shape, though the graphic it edits is the label. The font calls
  // must therefore follow the helper and not use the shape itself.
  EXPECT_EQ(helper->owner, static_cast<ZQ_Root *>(s.g.get()));
  s.edit->HK_ensure_vertex_index_helper();
  EXPECT_EQ(s.draw()->vertex_index_helper, helper);  // kept, not replaced
  EXPECT_EQ(s.edit->HK_vertex_index_helper_font(), font.get());
  s.edit->HK_set_label_font_refit(font.get(), 1);
  s.edit->HK_set_label_font(font.get());
  // The plain setter is the refit version with refit 0, so the second call ends in 0. Both say
  // "edited" because the coder was bound to the label and not to the shape.
  EXPECT_EQ(label_coder_calls, (std::vector<std::string>{"edited font 1", "edited font 0"}));

  // The two classes and the edited graphic are file-wide or engine-wide settings, so they are
  // reset for the tests that follow. The label also lets go of the source part it was only lent.
  HK_set_vertex_index_helper_class(nullptr);
  HK_set_label_text_coder_class(nullptr);
  label->source_part = nullptr;
  helper_edited_graphic = nullptr;
}

TEST(EditBase, PaletteChangesResolveColoursAndReachTheHelpersGraphics) {
  Shape_Scene s;
  ZQ_Ref<KOT_Color_Value> red((new KOT_Color_Value)->KOF_init());
  HK_set_color_record(red.get(), KOT_Color_Record{KOT_COLOR_MODEL_RGB, 1, 0, 0, 1, 0, 0, -1});
  ZQ_Ref<KOF_Object_Array> own((new KOF_Object_Array)->KOF_init());
  // The array holds just this one colour, so red is entry 0, the index that the stroke below
  // refers to.
  KOF_object_array_append(own.get(), red.get());
  ZQ_Ref<KOT_Palette_Resolver> resolver((new KOT_Palette_Resolver)->KOF_init());
  resolver->set_KOT_own_colors(own.get());
  // The stroke refers to entry 0 of the own palette; the fill to no palette.
  HK_set_color_record(s.style()->stroke_color, KOT_Color_Record{KOT_COLOR_MODEL_RGB, 0, 1, 0, 1, 0,
                                                                KOT_OWN_PALETTE_NUMBER, 0});
  // Index -1 marks a colour that stands for itself. It has to come through the palette change
  // untouched, blue as before.
  HK_set_color_record(s.style()->fill_color, KOT_Color_Record{KOT_COLOR_MODEL_RGB, 0, 0, 1, 1, 0, 0, -1});
  // A second graphic the vertex helper edits hears of the change too.
  Shape_Scene other;
  HK_set_color_record(other.style()->fill_color, KOT_Color_Record{KOT_COLOR_MODEL_RGB, 0, 1, 0, 1, 0,
                                                                  KOT_OWN_PALETTE_NUMBER, 0});
  // The helper class is needed only while the helper is created, so it is reset straight
  // afterwards. The edited graphic must stay set until HK_did_edit has asked the helper for it.
  helper_edited_graphic = other.g.get();
  HK_set_vertex_index_helper_class(ZQT_Vertex_Helper::KOF_class_record());
  s.edit->HK_ensure_vertex_index_helper();
  HK_set_vertex_index_helper_class(nullptr);
  // Marked valid by hand, so that the last check can show that the colour change made the cached
  // image out of date.
  s.g->bounds_part->image_cache_state = KOT_IMAGE_CACHE_VALID;
  s.edit->HK_did_edit(resolver.get());
  helper_edited_graphic = nullptr;
  // The stroke was written as green with a reference to entry 0. Red 1 and green 0 show that the
  // entry replaced the stored components.
  EXPECT_FLOAT_EQ(s.style()->stroke_color->color.component_1, 1);
  EXPECT_FLOAT_EQ(s.style()->stroke_color->color.component_2, 0);
  EXPECT_FLOAT_EQ(s.style()->fill_color->color.component_3, 1);  // not a palette colour: kept
  EXPECT_FLOAT_EQ(other.style()->fill_color->color.component_1, 1);
  EXPECT_NE(s.g->bounds_part->image_cache_state, uint32_t(KOT_IMAGE_CACHE_VALID));
}

TEST(EditBase, MenuTitlesComeFromTheEngineBundlesTable) {
  const std::string bundles =
      (std::filesystem::path(ZQ_TEST_DATA_DIR).parent_path().parent_path() / "resources" / "Bundles").string();
  // Holds a copy of the present directory, because the setting is about to change. If none was
  // set, the copy stays empty.
  ZQ_Ref<KOF_String> saved_root((new KOF_String)->KOF_init());
  if (KOF_String *root = KOT_Bundle_Loader::KOT_frameworks_directory())
    saved_root->KOF_copy_characters_length(root->characters, root->length);
  ZQ_Ref<KOF_String> root((new KOF_String)->KOF_init());
  root->KOF_copy_characters_length(bundles.data(), static_cast<uint32_t>(bundles.size()));
  KOT_Bundle_Loader::KOT_set_frameworks_directory(root.get());
  const char *saved_lang = std::getenv("LC_ALL");
  // The text is copied because a later setenv may invalidate what getenv returned. After that, the
  // old pointer is used only to tell whether the variable was set at all.
  const std::string saved_lang_text = saved_lang ? saved_lang : "";
  ZQ_Ref<KOT_User_Facility> facility((new KOT_User_Facility)->KOT_init_with_kind(1));
  Shape_Scene s;
  s.document->user_facility = facility.get();
  struct Case {
    const char *language;
    std::vector<std::string> titles;
    const char *stop_edit;
  } cases[] = {{"de_DE.UTF-8", {"Ausschneiden", "Kopieren", "L\u00f6schen"}, "Bearbeiten beenden"},
               {"en_US.UTF-8", {"Cut", "Copy", "Delete"}, "Stop Edit"}};
  for (const Case &k : cases) {
    // The same user facility and scene serve both languages, so the titles have to be looked up
    // anew for each menu that is built.
    setenv("LC_ALL", k.language, 1);
    Console_Reports reports;  // no pop-up behaviour is registered
    ZQ_Ref<HK_Context_Menu> menu(s.edit->HK_build_context_menu(nullptr));
    ASSERT_EQ(menu->get_HK_item_count(), 4u);
    // Item 0 is the title line, so the three expected texts belong to items 1 to 3.
    for (uint32_t i = 0; i < 3; i++) EXPECT_EQ(menu->HK_item_at(i + 1)->title->KOF_utf8_value(), k.titles[i]) << k.language;
    // Titles of more than one word come through whole, without quotes.
    ZQ_Ref<KOF_String> bundle((new KOF_String)->KOF_init());
    bundle->KOF_copy_characters_length("Quorvel_HK", 10);
    ZQ_Ref<KOT_Bundle_Loader> loader((new KOT_Bundle_Loader)->KOT_init_with_user_facility_bundle_name(facility.get(), bundle.get()));
    ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init());
    ZQ_Ref<KOF_String> key((new KOF_String)->KOF_init());
    // The lengths passed here are counted by hand and must match the literals: 15 characters for
    // this key, 10 for the bundle name and 13 for the table.
    key->KOF_copy_characters_length("stop_edit_title", 15);
    ZQ_Ref<KOF_String> table((new KOF_String)->KOF_init());
    table->KOF_copy_characters_length("HKB_peak_menu", 13);
    loader->KOT_localize_string_key_table(text.get(), key.get(), table.get());
    EXPECT_EQ(KOF_text(text.get()), k.stop_edit) << k.language;
  }
  // A variable that was not set before is removed again, since setting it to an empty text would
  // not be the same state.
  if (saved_lang) setenv("LC_ALL", saved_lang_text.c_str(), 1);
  else unsetenv("LC_ALL");
  s.document->user_facility = nullptr;
  KOT_Bundle_Loader::KOT_set_frameworks_directory(saved_root.get());
}

// An edit part made by decoding takes its graphic from the coder and
// restores the saved gradient type into that graphic's attributes record.
TEST(EditArchive, AFreshEditPartRestoresTheSavedGradientType) {
  Shape_Scene s;
  HK_Graphic_Style_Attributes *a = s.style();
  a->fill_mode = HK_FILL_WINDING;
  a->gradient_type = 3;
  s.edit->HK_set_highlight(4);
  ZQ_Ref<KOT_Binary_Dictionary_Coder> coder((new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
      0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_COPY)));
  coder->KOT_encode_root_object(s.edit);
  ZQ_Ref<KOF_String> archive((new KOF_String)->KOF_init());
  archive->KOF_copy_contents_of(coder->get_KOT_encoding());
  Shape_Scene t;
  ZQ_Ref<KOT_Binary_Dictionary_Coder> reader((new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
      0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_COPY)));
  reader->set_KOT_owner(t.g.get());
  // No object is passed in, so the decoder has to create the edit part. It can learn which graphic
  // it belongs to only from the owner set above.
  ZQ_Ref<ZQ_Root> back(reader->KOT_decode_root_object_from_string(nullptr, archive.get()));
  auto *e = dynamic_cast<HK_Graphic_Edit *>(back.get());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->master, t.g.get());
  EXPECT_EQ(e->saved_gradient_type, 3u);
  // The second graphic was never given a gradient type by the test, so the 3 arrived by way of the
  // new edit part.
  EXPECT_EQ(t.style()->gradient_type, 3u);
}

// Decodes a hand-written text archive into the live `object` (read in
// place, as a history step does), with `owner` as the coder's owner; the
// object the decoder answers.
static ZQ_Root *decode_in_place(ZQ_Root *object, ZQ_Root *owner, const std::string &text) {
  // All options start at zero and only class decoding is switched on, so that the archive_class
  // line in the text takes effect.
  KOT_Encoding_Options_Record o = {};
  o.does_decode_class = 1;
  ZQ_Ref<KOT_Dictionary_Coder> reader(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o));
  reader->set_KOT_owner(owner);
  ZQ_Ref<KOF_String> bytes((new KOF_String)->KOF_init());
  bytes->KOF_copy_characters_length(text.data(), static_cast<uint32_t>(text.size()));
  // The answer is meant to be held by the caller in a ZQ_Ref, which gives up one reference at the
  // end. This retain supplies it, so the live object survives.
  object->KOF_retain();
  return reader->KOT_decode_root_object_from_string(object, bytes.get());
}

// A hand-written text archive: the saved gradient type reaches the record.
TEST(EditArchive, ATextArchiveRestoresTheSavedGradientType) {
  Shape_Scene t;
  // Set to 0 first, so that the 4 found afterwards can only come from the text.
  t.style()->gradient_type = 0;
  ZQ_Ref<ZQ_Root> back(decode_in_place(t.edit, t.g.get(),
                                       "{\narchive_class = HK_Shape_Edit;\nrotation_angle = 0.5;\nhighlight_style = 1;\n"
                                       "highlight_mode = 3;\ngradient_type = 4;\n}"));
  EXPECT_EQ(t.edit->get_HK_highlight_mode(), 3u);
  EXPECT_EQ(t.edit->saved_gradient_type, 4u);
  EXPECT_EQ(t.style()->gradient_type, 4u);
}

// Decoding into a live edit part (as a history step does): a key the
// writer left out takes the value the writer leaves out, never the value
// the part holds now.
TEST(EditArchive, AnAbsentKeyTakesTheWritersDefaultNotTheCurrentValue) {
  // Each row lists the keys present and the values expected after reading. In the first row only
  // the mode is given, so the rotation goes from 0.7 to 0, the style from 2 to 1 and the saved
  // gradient type from 5 to 0.
  struct Case {
    const char *keys;
    double rotation;
    uint32_t style, mode, gradient;
  } cases[] = {
      {"highlight_mode = 3;", 0, 1, 3, 0},
      {"highlight_mode = 3;\ngradient_type = 4;", 0, 1, 3, 4},
      {"rotation_angle = 0.5;\nhighlight_style = 2;\nhighlight_mode = 3;", 0.5, 2, 3, 0},
      {"", 0, 1, 0, 5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.keys);
    Shape_Scene t;
    // Every value differs from its default, so a key that is skipped without being reset would
    // leave its mark.
    t.style()->gradient_type = 5;
    t.edit->rotation_angle = 0.7;
    t.edit->highlight_style = 2;
    t.edit->highlight_mode = 4;
    t.edit->saved_gradient_type = 5;
    ZQ_Ref<ZQ_Root> back(
        decode_in_place(t.edit, t.g.get(), std::string("{\narchive_class = HK_Shape_Edit;\n") + c.keys + "\n}"));
    EXPECT_EQ(t.edit->get_HK_rotation_angle(), c.rotation);
    EXPECT_EQ(t.edit->get_HK_highlight_style(), c.style);
    EXPECT_EQ(t.edit->get_HK_highlight_mode(), c.mode);
    // With mode 0 no highlight is active, so the saved type is not compared. The last row's
    // gradient number is for that reason never used.
    if (c.mode != 0) {
      EXPECT_EQ(t.edit->saved_gradient_type, c.gradient);
      EXPECT_EQ(t.style()->gradient_type, c.gradient);
    }
  }
}

// An edit part written by the text coder while highlighted and read into
// another graphic's edit part, by a coder that names that graphic as its
// owner or by one that names none: the saved gradient type (left out of
// the text when it is the writer's default 0) reaches that graphic's
// attributes, with the saved fill and stroke.
TEST(EditArchive, ATextWrittenEditPartRestoresItsSavedTypeIntoAnotherGraphic) {
  const KOT_Color_Record black{0, 0, 0, 0, 1, 0, 0, -1}, red{0, 1, 0, 0, 1, 0, 0, -1}, green{0, 0, 1, 0, 1, 0, 0, -1},
      blue{0, 0, 0, 1, 1, 0, 0, -1};
  // A saved type of 0 is left out of the text, yet it must still replace the 5 or 2 in the second
  // graphic. The rows with 3 and 7 are written out. Most combinations run with and without an
  // owner on the reading coder.
  const struct {
    uint32_t saved_type;   // the first graphic's gradient type
    uint32_t target_type;  // the second graphic's before the read
    bool type_written;
    bool coder_owner;      // the reading coder names the second graphic
  } cases[] = {{0, 5, false, false}, {0, 5, false, true}, {0, 2, false, false},
               {3, 5, true, false},  {3, 5, true, true},  {7, 0, true, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "saved " << c.saved_type << " over " << c.target_type
                                    << (c.coder_owner ? ", the coder's owner" : ", no owner"));
    Shape_Scene first;
    HK_Graphic_Style_Attributes *a = first.style();
    a->gradient_type = c.saved_type;
    HK_set_color_record(a->stroke_color, black);
    HK_set_color_record(a->fill_color, red);
    // The end colour may not exist yet, so one is made before it is given a value.
    if (!a->gradient_end_color) a->gradient_end_color = (new KOT_Color_Value)->KOF_init();
    HK_set_color_record(a->gradient_end_color, green);
    // Highlighting comes after the colours are set, because it is what saves black, red and the
    // gradient type into the edit part that is written next.
    ASSERT_EQ(first.edit->HK_set_highlight(4), 1);
    KOT_Encoding_Options_Record options = {};  // defaults left out of the text
    options.does_decode_class = 1;
    ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init());
    KOT_Text_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(first.edit, text.get(), nullptr,
                                                                                   options);
    const std::string written = KOF_text(text.get());
    EXPECT_NE(written.find("highlight_mode = "), std::string::npos) << written;
    // Compares two truth values: the key must be there when the row says so, and must be missing
    // when the type is 0.
    EXPECT_EQ(written.find("gradient_type") != std::string::npos, c.type_written) << written;

    Shape_Scene second;
    HK_Graphic_Style_Attributes *b = second.style();
    b->gradient_type = c.target_type;
    HK_set_color_record(b->stroke_color, black);
    // Blue here and red in the first graphic, so the saved fill read below shows which of the two
    // graphics it came from.
    HK_set_color_record(b->fill_color, blue);
    ZQ_Ref<KOT_Text_Dictionary_Coder> reader(static_cast<KOT_Text_Dictionary_Coder *>(
        (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, options)));
    if (c.coder_owner) reader->set_KOT_owner(second.g.get());
    // One reference for the decoder's answer, which the ZQ_Ref below gives up; the scene's edit
    // part stays alive.
    second.edit->KOF_retain();
    ZQ_Ref<ZQ_Root> back(reader->KOT_decode_root_object_from_string(second.edit, text.get()));
    ASSERT_EQ(back.get(), static_cast<ZQ_Root *>(second.edit));
    // Read in place, the part stays its graphic's.
    EXPECT_EQ(second.edit->master, second.g.get());
    EXPECT_EQ(second.edit->get_HK_highlight_mode(), 4u);
    EXPECT_EQ(second.edit->saved_gradient_type, c.saved_type);
    EXPECT_EQ(b->gradient_type, c.saved_type);
    // Red 1 and blue 0 mean the first graphic's fill; the second graphic's own would give 0 and 1.
    EXPECT_FLOAT_EQ(second.edit->saved_fill_color.component_1, 1);
    EXPECT_FLOAT_EQ(second.edit->saved_fill_color.component_3, 0);
    EXPECT_FLOAT_EQ(second.edit->saved_stroke_color.component_1, 0);
    EXPECT_FLOAT_EQ(second.edit->saved_stroke_color.component_3, 0);
  }
}

// The edit part's own keys the same way: read into a live part whose
// values all differ from the writer's defaults, an archive without them
// gives the defaults.
TEST(EditArchive, AbsentBaseKeysTakeTheWritersDefaults) {
  Shape_Scene t;
  // Six values that all differ from the defaults listed below, so that each one has to change when
  // the empty archive is read.
  t.edit->is_inspectable = 0;
  t.edit->is_locked = 1;
  t.edit->drag_type = 7;
  t.edit->sizing_option = 3;
  t.edit->scale_mode = 2;
  t.edit->navigator_toggle_state = 1;
  ZQ_Ref<ZQ_Root> back(decode_in_place(t.edit, t.g.get(), "{\narchive_class = HK_Shape_Edit;\n}"));
  // The table copies the values when it is built, so it has to come after the decoding.
  const struct {
    const char *key;
    uint32_t value, expected;
  } fields[] = {{"is_inspectable", t.edit->is_inspectable, 1}, {"is_locked", t.edit->is_locked, 0},
                {"drag_type", t.edit->drag_type, 1},           {"sizing_option", t.edit->sizing_option, 0},
                {"scale_mode", t.edit->scale_mode, 0},         {"navigator_toggle_state", t.edit->navigator_toggle_state, 0}};
  for (const auto &f : fields) EXPECT_EQ(f.value, f.expected) << f.key;
}

// The style record read in place (as an attribute history step does): an
// archive that leaves out the keys at their defaults gives the defaults.
TEST(EditArchive, AbsentStyleKeysTakeTheWritersDefaults) {
  Shape_Scene t;
  HK_Graphic_Style_Attributes *a = t.style();
  // As with the edit part, each field starts away from its default. Not all defaults are zero: the
  // shadow offset goes back to 10, the line width to 1, the stroke mode to 2 and the effects flag
  // to 1, so clearing the record would not be enough.
  a->shadow_type = 1;
  a->shadow_offset = 3.0f;
  a->line_width = 4.0f;
  a->stroke_mode = 0;
  a->gradient_type = 5;
  a->does_use_effects = 0;
  // The owner is the draw part, which holds this record, and not the graphic as it is for an edit
  // part.
  ZQ_Ref<ZQ_Root> back(decode_in_place(a, t.g->draw_part, "{\narchive_class = HK_Graphic_Style_Attributes;\n}"));
  ASSERT_EQ(back.get(), static_cast<ZQ_Root *>(a));
  EXPECT_EQ(a->shadow_type, 0u);
  EXPECT_EQ(a->shadow_offset, 10.0f);
  EXPECT_EQ(a->line_width, 1.0f);
  EXPECT_EQ(a->stroke_mode, 2u);
  EXPECT_EQ(a->gradient_type, 0u);
  EXPECT_EQ(a->does_use_effects, 1);
}

// A whole highlighted graphic: its edit part, decoded after the draw part,
// leaves the saved gradient type in the decoded attributes record.
TEST(EditArchive, AWholeGraphicKeepsTheSavedGradientType) {
  Shape_Scene s;
  HK_Graphic_Style_Attributes *a = s.style();
  a->fill_mode = HK_FILL_WINDING;
  a->gradient_type = 3;
  s.edit->HK_set_highlight(4);
  ZQ_Ref<KOT_Binary_Dictionary_Coder> coder((new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
      0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_COPY)));
  // The graphic itself is the root here, so its parts travel together and the reader below is
  // given no owner.
  coder->KOT_encode_root_object(s.g.get());
  ZQ_Ref<KOF_String> archive((new KOF_String)->KOF_init());
  archive->KOF_copy_contents_of(coder->get_KOT_encoding());
  ZQ_Ref<KOT_Binary_Dictionary_Coder> reader((new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
      0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_COPY)));
  ZQ_Ref<ZQ_Root> back(reader->KOT_decode_root_object_from_string(nullptr, archive.get()));
  auto *g = dynamic_cast<KOT_Graphic_Master *>(back.get());
  ASSERT_NE(g, nullptr);
  // Every step down to the attributes is checked for null, so a part that failed to decode ends
  // the test before it is used.
  auto *e = dynamic_cast<HK_Graphic_Edit *>(g->edit_part);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->get_HK_highlight_mode(), 4u);
  EXPECT_EQ(e->saved_gradient_type, 3u);
  auto *d = dynamic_cast<HK_Graphic_Draw *>(g->draw_part);
  ASSERT_NE(d, nullptr);
  auto *st = dynamic_cast<HK_Graphic_Style_Attributes *>(d->attributes);
  ASSERT_NE(st, nullptr);
  // Read from the decoded draw part and not from the edit part, because the saved type has to end
  // up in the record the graphic is drawn with.
  EXPECT_EQ(st->gradient_type, 3u);
}

