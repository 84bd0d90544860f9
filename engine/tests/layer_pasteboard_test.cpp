// Copy, cut, paste and drop between a root layer and a real in-memory
// pasteboard: repeated pastes step right and down and restart when another
// writer takes the pasteboard; undecodable contents say why; text and images
// are rendered only when asked (a TIFF reader gets the helper's JPEG); only
// listed graphic classes are made from the pasteboard; cut keeps locked
// graphics; a drop lands its lower left corner on the point. Grouping: the
// dialog offers what the selection can become and the copies go into a new
// focused group. Legends describe a data layer from a corner; trends record
// their step first; the canvas view's history actions undo one paste.
#include "foundation/base/zq_scope_guard.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_font.h"
#include "engine/canvas/hk_edit_commands.h"
#include "engine/parts/hk_event_qualifier_interface.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/canvas/hk_layer_commands.h"
#include "engine/canvas/hk_layer_content_index.h"
#include "engine/canvas/hk_layer_draw.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/canvas/hk_layer_pasteboard.h"
#include "engine/canvas/hk_undo_manager.h"
#include "engine/documents/hk_graph_template_loader.h"
#include "engine/export/hk_representations.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_cell_grid.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_group_container.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_table_group.h"
#include "engine/tables/hk_data_table.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/tables/listings/hk_legend.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "toolkit/model/view/kot_selector_presenter.h"
#include "toolkit/kit/kot_color_value.h"
#include "engine/render/hk_position_readout.h"
#include "engine/tests/support/hk_cairo_test_support.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "platform/ui/pasteboard/zqp_pasteboard.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace layer_pasteboard_test {

// A document that names its copy service.
class ZQT_Paste_Document : public KOT_Document {
  ZQ_DECLARE_CLASS(ZQT_Paste_Document)
 public:
  ZQ_Root *service = nullptr;
  ZQ_Root *get_KOT_copy_service() { return service; }
};
const ZQ_Method_Entry k_paste_document_methods[] = {
    ZQ_METHOD("get_KOT_copy_service", &ZQT_Paste_Document::get_KOT_copy_service),
};
ZQ_DEFINE_CLASS(ZQT_Paste_Document, KOT_Document, k_paste_document_methods, {})

// A document manager whose representation helper the test chooses.
class ZQT_Paste_Manager : public KOT_Document_Manager {
  ZQ_DECLARE_CLASS(ZQT_Paste_Manager)
 public:
  ZQ_Root *helper = nullptr;
  ZQ_Root *get_HK_pdf_representation() override { return helper; }
};
ZQ_DEFINE_CLASS(ZQT_Paste_Manager, KOT_Document_Manager, {}, {})

// An alert panel that loads nothing and counts its showings.
class ZQT_Paste_Alert : public KOT_Alert_Selector {
  ZQ_DECLARE_CLASS(ZQT_Paste_Alert)
 public:
  int shown = 0;
  ZQT_Paste_Alert *KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager, uint32_t code) override {
    KOT_Selector_Panel::KOT_init_with_selector_manager_variant(manager, code);
    return this;
  }
  uint8_t KOT_present_at_graphic_in_view(ZQ_Root *, ZQ_Root *) override { return ++shown, 1; }
};
ZQ_DEFINE_CLASS(ZQT_Paste_Alert, KOT_Alert_Selector, {}, {})

// A qualifier that notes every command question and notice.
class ZQT_Paste_Qualifier : public HK_Event_Qualifier_Interface {
  ZQ_DECLARE_CLASS(ZQT_Paste_Qualifier)
 public:
  std::string calls;
  uint8_t HK_should_perform_command_edit_number(uint32_t, ZQ_Root *, uint32_t n) override {
    return calls += "s" + std::to_string(n) + ";", 1;
  }
  void HK_did_perform_command_edit_number(uint32_t, ZQ_Root *, uint32_t n) override {
    calls += "d" + std::to_string(n) + ";";
  }
};
ZQ_DEFINE_CLASS(ZQT_Paste_Qualifier, HK_Event_Qualifier_Interface, {}, {})

// A bundle root of the test's own while it lives, with the table parts book
// in the engine's bundle when asked.
struct Table_Parts_Bundle {
  Shared_Facility_Scope shared;
  ZQ_Temporary_Folder folder{"table_parts_bundle"};
  Backstore_Folder backstore{folder.path()};
  ZQ_Ref<KOF_String> saved_root{KOF_new_string(KOF_text(KOT_Bundle_Loader::KOT_frameworks_directory()))};
  explicit Table_Parts_Bundle(bool with_book) {
    const int32_t mode = KOT_run_mode();
    ZQ_Ref<KOF_String> books(KOF_new_string(folder.file("bundles/Quorvel_HK/Resources/initialization")));
    std::filesystem::create_directories(KOF_text(books.get()));
    if (with_book) stderr_of([&] { EXPECT_EQ(HK_write_table_parts_book(books.get()), 1); });
    KOT_set_run_mode(mode);
    ZQ_Ref<KOF_String> root(KOF_new_string(folder.file("bundles")));
    KOT_Bundle_Loader::KOT_set_frameworks_directory(root.get());
  }
  ~Table_Parts_Bundle() { KOT_Bundle_Loader::KOT_set_frameworks_directory(saved_root.get()); }
};

// A pixel context that notes the graphics drawn as groups of their own, in
// order.
class ZQT_Order_Context : public HK_CG_Drawing_Context {
  ZQ_DECLARE_CLASS(ZQT_Order_Context)
 public:
  std::vector<ZQ_Root *> begun;
  uint8_t get_KOT_does_group_graphics() { return 1; }
  void KOT_begin_graphic(ZQ_Root *graphic) override { begun.push_back(graphic); }
  void KOT_end_graphic() override {}
};
const ZQ_Method_Entry k_order_context_methods[] = {
    ZQ_METHOD("get_KOT_does_group_graphics", &ZQT_Order_Context::get_KOT_does_group_graphics),
    ZQ_METHOD("KOT_begin_graphic:", &ZQT_Order_Context::KOT_begin_graphic),
    ZQ_METHOD("KOT_end_graphic", &ZQT_Order_Context::KOT_end_graphic),
};
ZQ_DEFINE_CLASS(ZQT_Order_Context, HK_CG_Drawing_Context, k_order_context_methods, {})

std::string text_of(KOF_Widestring *text) { return text ? text->KOF_utf8_value() : "nil"; }

HK_Graphic_Attributes *legend_attributes(KOT_Graphic_Master *g) {
  return static_cast<HK_Graphic_Draw *>(g->draw_part)->attributes;
}

// A root layer in a view whose document pastes through a copy service on a
// pasteboard of the test's own; rectangles drawn through an identity map.
struct Paste_Scene {
  ZQ_Ref<HK_Page_Point_Mapping> mapping{(new HK_Page_Point_Mapping)->KOF_init()};
  ZQ_Ref<KOT_View_Master> view{(new KOT_View_Master)->KOF_init()};
  ZQ_Ref<KOT_Page_Layer> page{(new KOT_Page_Layer)->KOT_init_with_view_master(view.get())};
  ZQ_Ref<ZQT_Paste_Document> document{static_cast<ZQT_Paste_Document *>((new ZQT_Paste_Document)->KOF_init())};
  ZQP_Pasteboard *board;
  ZQ_Ref<KOT_Copy_Service> service;
  ZQ_Ref<KOT_Selector_Manager> manager{(new KOT_Selector_Manager)->KOF_init()};
  ZQT_Paste_Alert *alert = nullptr;
  ZQ_Ref<HK_Layer> layer;
  Quiet_Log quiet;

  explicit Paste_Scene(const char *board_name) : board(ZQP_Pasteboard::named(board_name)) {
    board->clear();
    service.reset((new KOT_Copy_Service)->KOT_init_with_pasteboard_name(board, nullptr));
    document->service = service.get();
    mapping->HK_set_data_rect({{0, 0}, {300, 300}});
    mapping->HK_set_view_rect({{0, 0}, {300, 300}});
    mapping->HK_update_maps();
    view->page_layer = page.get();
    view->set_KOT_root_layer(nullptr);
    page->set_KOT_document(document.get());
    page->set_KOT_does_use_history(100);
    KOT_Alert_Selector::set_KOT_implementation_class(ZQT_Paste_Alert::KOF_class_record());
    page->set_KOT_selector_manager(manager.get());
    alert = static_cast<ZQT_Paste_Alert *>(
        manager->KOT_selector_of_class_variant(ZQT_Paste_Alert::KOF_class_record(), 1));
    layer.reset(zqt_new_layer());
    KOT_set_run_mode(1);
    if (!dynamic_cast<HK_Layer_Edit *>(layer->edit_part)) {
      auto *made = (new HK_Layer_Edit)->KOT_init_with_master(layer.get());
      made->is_owned = 1;
      if (layer->edit_part && layer->edit_part->is_owned) layer->edit_part->KOF_release();
      layer->set_KOT_edit_part(made);
    }
    layer->widget = view.get();
    auto *layer_draw = static_cast<HK_Layer_Draw *>(layer->draw_part);
    layer_draw->HK_add_subcoordinate(mapping.get());
    layer_draw->set_HK_current_subcoordinate_index(layer_draw->get_HK_subcoordinates()->length - 1);
    edit()->HK_ensure_edit_helpers();
  }
  ~Paste_Scene() {
    page->set_KOT_selector_manager(nullptr);
    KOT_Alert_Selector::set_KOT_implementation_class(nullptr);
    view->page_layer = nullptr;
  }
  HK_Layer_Edit *edit() const { return static_cast<HK_Layer_Edit *>(layer->edit_part); }
  HK_Edit_Commands *commands() const { return edit()->get_HK_edit_commands(); }
  HK_Layer_Commands *layer_commands() const { return dynamic_cast<HK_Layer_Commands *>(edit()->get_HK_layer_commands()); }
  KOT_Graphic_Master *add(double x0, double y0, double x1, double y1) {
    KOT_Graphic_Master *g = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(layer.get());
    g->widget = view.get();
    auto *draw = static_cast<HK_Graphic_Draw *>(g->draw_part);
    draw->attributes->fill_mode = HK_FILL_WINDING;
    g->source_part->HK_set_frame(KOT_Rectangle{{x0, y0}, {x1, y1}});
    draw->HK_pull_source_data();
    auto *index = static_cast<HK_Layer_Content_Index *>(edit()->get_HK_content_index());
    index->HK_register_graphic(g);
    index->HK_rebuild_part_lists();
    return g;
  }
  void select_only(std::initializer_list<KOT_Graphic_Master *> graphics) {
    edit()->HK_deselect_all();
    for (KOT_Graphic_Master *g : graphics) {
      g->edit_part->set_KOT_is_selected(1);
      edit()->get_HK_graphic_list()->HK_add_graphic(g);
    }
  }
  std::vector<KOT_Graphic_Master *> selection() const {
    std::vector<KOT_Graphic_Master *> out;
    HK_Graphic_List *list = edit()->get_HK_graphic_list();
    for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i) out.push_back(list->HK_graphic_at_index(i));
    return out;
  }
  uint32_t drawn() const { return HK_graphic_list_of(layer->draw_part)->get_HK_graphic_count(); }
  std::vector<std::string> history() const {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < edit()->KOT_history_step_count(); ++i)
      out.push_back(edit()->history_titles->elements[i]->KOF_utf8_value());
    return out;
  }
  static KOT_Point corner(KOT_Graphic_Master *g) { return g->bounds_part->bounds.reference.minimum; }
  // Another program writes the pasteboard: the same bytes under a new change.
  void rewrite_by_another_program() {
    std::string bytes;
    ASSERT_TRUE(board->data_for_type(KOT_definition_pasteboard_type, &bytes));
    board->declare_types({KOT_definition_pasteboard_type}, nullptr, nullptr);
    board->set_data(KOT_definition_pasteboard_type, bytes);
  }
};

}  // namespace layer_pasteboard_test

using namespace layer_pasteboard_test;

TEST(LayerPasteboard, RepeatedPastesStepOnUntilAnotherWriterTakesThePasteboard) {
  struct Case {
    bool snapping;
    KOT_Point step;  // one paste step from the copied rectangle's corner
  };
  const Case cases[] = {{false, {10, -10}}, {true, {5, -5}}};
  for (const Case &c : cases) {
    Paste_Scene s("paste_steps");
    ZQ_Ref<HK_Position_Readout> scale((new HK_Position_Readout)->KOF_init());
    if (c.snapping) {
      scale->set_HK_x_snapping(1);
      scale->set_HK_y_snapping(1);
      scale->set_HK_x_snap_step(5);
      scale->set_HK_y_snap_step(5);
      s.edit()->set_HK_unit_scale(scale.get());
    }
    KOT_Graphic_Master *copied = s.add(10, 10, 30, 20);
    s.select_only({copied});
    s.commands()->HK_copy_selection_with(s.service.get());
    EXPECT_EQ(s.edit()->get_HK_paste_anchor_index(), 1u);
    EXPECT_EQ(s.edit()->get_HK_paste_repeat_count(), 0u);
    EXPECT_EQ(s.edit()->get_HK_paste_change_count(), uint32_t(s.board->change_count()));
    for (uint32_t n = 1; n <= 3; ++n) {
      if (n == 3) s.rewrite_by_another_program();
      s.commands()->HK_paste_from_pasteboard(s.service.get());
      ASSERT_EQ(s.drawn(), n + 1) << c.snapping;
      const std::vector<KOT_Graphic_Master *> pasted = s.selection();
      ASSERT_EQ(pasted.size(), 1u);
      EXPECT_EQ(s.edit()->get_HK_focused_graphic(), pasted[0]);
      EXPECT_EQ(pasted[0]->edit_part->get_KOT_is_being_edited(), 1);
      // The third paste follows another writer: it counts 1 again.
      const double k = n == 3 ? 1 : n;
      EXPECT_DOUBLE_EQ(Paste_Scene::corner(pasted[0]).x, 10 + k * c.step.x) << n << " " << c.snapping;
      EXPECT_DOUBLE_EQ(Paste_Scene::corner(pasted[0]).y, 10 + k * c.step.y) << n << " " << c.snapping;
    }
    EXPECT_EQ(s.history(), (std::vector<std::string>{"Paste", "Paste", "Paste"}));
    EXPECT_EQ(s.alert->shown, 0);
    s.edit()->set_HK_unit_scale(nullptr);
  }
}

TEST(LayerPasteboard, UndecodableContentsAreRefusedWithTheirReason) {
  const std::string nothing = "The graphic did not decode because there is nothing to decode.";
  const std::string nonconforming =
      "The graphic did not decode; probably because the graphic was paste to a non-conforming coordinate.";
  struct Case {
    const char *definition;  // nil: nothing on the pasteboard
    const std::string *message;
  };
  const Case cases[] = {
      {nullptr, &nothing},
      {"just some plain text", &nonconforming},
      {"class_name = \"HK_Rectangle\";\n", &nonconforming},   // not a list
      {"class_name = \"HK_Graphic_List\";\n", &nonconforming},  // a list of nothing
  };
  for (const Case &c : cases) {
    Paste_Scene s("paste_refused");
    s.add(0, 0, 10, 10);
    ZQ_Ref<KOT_Selector_Presenter> presenter(
        static_cast<KOT_Selector_Presenter *>((new KOT_Selector_Presenter)->KOF_init()));
    s.alert->set_KOT_owner(presenter.get());
    if (c.definition) {
      s.board->declare_types({KOT_definition_pasteboard_type}, nullptr, nullptr);
      s.board->set_data(KOT_definition_pasteboard_type, c.definition);
    }
    s.edit()->set_HK_paste_repeat_count(2);
    stderr_of([&] { s.commands()->HK_paste_from_pasteboard(s.service.get()); });
    EXPECT_EQ(s.alert->shown, 1) << c.definition;
    EXPECT_EQ(text_of(s.alert->get_KOT_title_string()), "Can Not Paste");
    EXPECT_EQ(text_of(s.alert->get_KOT_message_string()), *c.message) << c.definition;
    EXPECT_EQ(presenter->get_KOT_placement(), KOT_EDGE_NONE) << c.definition;
    EXPECT_EQ(s.edit()->get_HK_paste_repeat_count(), 0u);
    EXPECT_EQ(s.drawn(), 1u);
    EXPECT_TRUE(s.history().empty());
  }
  // The Command-V key with nothing to paste is passed on to the window.
  Paste_Scene s("paste_refused");
  ZQ_Ref<KOT_Event_Record> v((new KOT_Event_Record)
                                 ->KOT_init_with_type_modifier_flags_character_character_ignoring_modifiers_is_repeat_key_code(
                                     KOT_EVENT_KEY_DOWN, KOT_COMMAND_KEY_MASK, 'v', 'v', 0, 0));
  uint8_t handled = 1;
  stderr_of([&] { handled = s.edit()->KOT_window_perform_key_equivalent_using_record(v.get()); });
  EXPECT_EQ(handled, 0);
  EXPECT_EQ(v->is_handled, 0u);
  EXPECT_EQ(s.edit()->get_HK_paste_repeat_count(), 0u);
}

TEST(LayerPasteboard, OnlyListedGraphicClassesAreMadeFromThePasteboard) {
  Paste_Scene s("paste_listed");
  // A list of a listed rectangle and a test box (a graphic off the list),
  // written by an open coder as another program could.
  KOT_Graphic_Master *rectangle = s.add(0, 0, 10, 10);
  ZQ_Ref<KOT_Graphic_Master> box(ZQT_Box::HK_class_information()->HK_new_graphic_with_parent(s.layer.get()));
  ZQ_Ref<HK_Graphic_List> list((new HK_Graphic_List)->KOF_init());
  list->HK_add_graphic(rectangle);
  list->HK_add_graphic(box.get());
  ZQ_Ref<KOF_String> archive((new KOF_String)->KOF_init_with_capacity(1024));
  KOT_Encoding_Options_Record open = KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION);
  KOT_Binary_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(list.get(), archive.get(),
                                                                                  nullptr, open);
  list->HK_remove_all_graphics();
  ASSERT_NE(KOF_text(archive.get()).find("ZQT_Box"), std::string::npos);
  s.board->declare_types({KOT_definition_pasteboard_type}, nullptr, nullptr);
  s.board->set_data(KOT_definition_pasteboard_type, KOF_text(archive.get()));
  const int boxes = zqt_boxes_destroyed;
  stderr_of([&] { s.commands()->HK_paste_from_pasteboard(s.service.get()); });
  ASSERT_EQ(s.drawn(), 2u);
  EXPECT_TRUE(s.selection()[0]->KOF_is_kind_of_class(HK_Rectangle::KOF_class_record()));
  EXPECT_EQ(zqt_boxes_destroyed, boxes);  // no box was ever made
  // Definition text goes through the same gate.
  ZQ_Ref<HK_Graphic_List> decoded(s.commands()->HK_graphics_from_definition(archive.get()));
  ASSERT_NE(decoded.get(), nullptr);
  EXPECT_EQ(decoded->get_HK_graphic_count(), 1u);
  decoded->HK_release_all_graphics();
  ZQ_Ref<KOF_String> empty((new KOF_String)->KOF_init());
  EXPECT_EQ(stderr_of([&] { EXPECT_EQ(s.commands()->HK_graphics_from_definition(empty.get()), nullptr); }),
            "Cannot provide data from definition string.\n");
}

// The grouping kinds through the restricted coder pastes are read with:
// the container part comes back of its own class with its auto-resize
// settings, read straight from an archive or copied and pasted.
TEST(LayerPasteboard, GroupingKindsKeepTheirContainerThroughTheRestrictedCoder) {
  struct Case {
    const char *kind;
    HK_Class_Information *(*record)();
    const char *container;
    bool paste;
  };
  const Case cases[] = {
      {"group", &HK_Group::HK_class_information, "HK_Group_Container", false},
      {"table group", &HK_Table_Group::HK_class_information, "HK_Group_Container", false},
      {"data table", &HK_Data_Table::HK_class_information, "HK_Auto_Resize_Container", false},
      {"group", &HK_Group::HK_class_information, "HK_Group_Container", true},
      {"data table", &HK_Data_Table::HK_class_information, "HK_Auto_Resize_Container", true},
  };
  const KOT_Rectangle insets{{1, 2}, {3, 4}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.kind) + (c.paste ? ", pasted" : ", read"));
    Paste_Scene s("paste_container");
    KOT_Graphic_Master *g = c.record()->HK_new_graphic_with_parent(s.layer.get());
    ASSERT_NE(g, nullptr);
    g->widget = s.view.get();
    g->source_part->HK_set_frame(KOT_Rectangle{{10, 10}, {60, 40}});
    g->draw_part->HK_pull_source_data();
    auto *index = static_cast<HK_Layer_Content_Index *>(s.edit()->get_HK_content_index());
    index->HK_register_graphic(g);
    index->HK_rebuild_part_lists();
    ASSERT_NE(g->container_part, nullptr);
    ASSERT_STREQ(g->container_part->get_KOF_class()->name, c.container);
    g->container_part->flexible_min_x_margin = 1;
    g->container_part->flexible_height = 1;
    g->container_part->margin_insets = insets;
    g->container_part->maintain_aspect_type = 2;
    static_cast<HK_Group_Container *>(g->container_part)->set_HK_does_auto_resize_graphics(1);

    KOT_Graphic_Master *back = nullptr;
    ZQ_Ref<HK_Graphic_List> read;
    if (c.paste) {
      s.select_only({g});
      s.commands()->HK_copy_selection_with(s.service.get());
      stderr_of([&] { s.commands()->HK_paste_from_pasteboard(s.service.get()); });
      ASSERT_EQ(s.drawn(), 2u);
      ASSERT_EQ(s.selection().size(), 1u);
      back = s.selection()[0];
    } else {
      ZQ_Ref<HK_Graphic_List> list((new HK_Graphic_List)->KOF_init());
      list->HK_add_graphic(g);
      ZQ_Ref<KOF_String> archive((new KOF_String)->KOF_init_with_capacity(4096));
      KOT_Encoding_Options_Record closed = KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION);
      closed.security_type = KOT_SECURITY_TYPE_CLOSED;
      KOT_Binary_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(list.get(), archive.get(),
                                                                                      nullptr, closed);
      list->HK_remove_all_graphics();
      uint32_t status = 0;
      stderr_of([&] { read.reset(HK_decode_outside_graphics(archive.get(), s.document.get(), s.layer.get(), &status)); });
      ASSERT_NE(read.get(), nullptr) << status;
      ASSERT_EQ(read->get_HK_graphic_count(), 1u);
      back = read->HK_graphic_at_index(0);
    }
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back, g);
    ASSERT_NE(back->container_part, nullptr);
    EXPECT_STREQ(back->container_part->get_KOF_class()->name, c.container);
    EXPECT_EQ(back->container_part->flexible_min_x_margin, 1);
    EXPECT_EQ(back->container_part->flexible_height, 1);
    EXPECT_EQ(back->container_part->flexible_width, 0);
    EXPECT_DOUBLE_EQ(back->container_part->margin_insets.maximum.y, 4);
    EXPECT_EQ(back->container_part->maintain_aspect_type, 2u);
    auto *container = dynamic_cast<HK_Group_Container *>(back->container_part);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->get_HK_does_auto_resize_graphics(), 1);
    if (read) read->HK_release_all_graphics();
  }
}

TEST(LayerPasteboard, TextAndImagesAreRenderedOnlyWhenAsked) {
  Paste_Scene s("paste_lazy");
  ZQ_Ref<ZQT_Paste_Manager> manager(static_cast<ZQT_Paste_Manager *>((new ZQT_Paste_Manager)->KOF_init()));
  ZQ_Ref<HK_PDF_Representation> helper((new HK_PDF_Representation)->KOT_init_with_user_facility(nullptr));
  helper->set_KOT_resolution(72);
  helper->set_KOT_image_type(HK_PASTE_IMAGE_JPEG);
  manager->helper = helper.get();
  s.document->document_manager = manager.get();
  s.select_only({s.add(10, 10, 30, 20)});
  s.commands()->HK_copy_selection_with(s.service.get());
  // JPEG and TIFF are promised (both travel as the pasteboard's bitmap type).
  EXPECT_TRUE(s.board->has_type(zqp_pasteboard_type::k_tiff));
  EXPECT_FALSE(s.board->has_type(zqp_pasteboard_type::k_pdf));
  EXPECT_FALSE(s.board->was_provided(zqp_pasteboard_type::k_tiff));
  std::string tiff;
  ASSERT_TRUE(s.board->data_for_type(zqp_pasteboard_type::k_tiff, &tiff));
  EXPECT_TRUE(s.board->was_provided(zqp_pasteboard_type::k_tiff));
  ASSERT_GT(tiff.size(), 3u);
  EXPECT_EQ(tiff.substr(0, 3), std::string("\xFF\xD8\xFF"));  // JPEG bytes for the TIFF reader
  // Text only: the definition and the string, the string the text archive.
  helper->set_KOT_image_type(HK_PASTE_IMAGE_TEXT_ONLY);
  s.commands()->HK_copy_selection_with(s.service.get());
  std::string text;
  ASSERT_TRUE(s.board->data_for_type(zqp_pasteboard_type::k_string, &text));
  EXPECT_NE(text.find("HK_Rectangle"), std::string::npos);
  // Without a helper a fresh one renders the PDF, and says so.
  manager->helper = nullptr;
  s.commands()->HK_copy_selection_with(s.service.get());
  std::string pdf;
  EXPECT_EQ(stderr_of([&] { EXPECT_TRUE(s.board->data_for_type(zqp_pasteboard_type::k_pdf, &pdf)); }),
            "Document Manager Image Representation Helper is nil.\n");
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  s.document->document_manager = nullptr;
}

TEST(LayerPasteboard, CutKeepsLockedGraphicsAndCopyAnchorsFollowTheCount) {
  Paste_Scene s("paste_cut");
  KOT_Graphic_Master *a = s.add(0, 0, 10, 10);
  KOT_Graphic_Master *b = s.add(20, 0, 30, 10);
  KOT_Graphic_Master *c = s.add(40, 0, 50, 10);
  HK_Layer_Commands *commands = s.layer_commands();
  ASSERT_NE(commands, nullptr);
  s.select_only({a, b, c});
  EXPECT_EQ(commands->HK_copy_selection(), 1);
  EXPECT_EQ(s.edit()->get_HK_paste_anchor_index(), 3u);
  // Only locked graphics: NO before the qualifier is asked.
  ZQ_Ref<ZQT_Paste_Qualifier> q(static_cast<ZQT_Paste_Qualifier *>((new ZQT_Paste_Qualifier)->KOF_init()));
  s.edit()->set_HK_event_qualifier(q.get());
  s.select_only({a});
  a->edit_part->set_KOT_is_locked(1);
  EXPECT_EQ(commands->HK_cut_selection(), 0);
  EXPECT_EQ(q->calls, "");
  // With caution notices off a cut goes ahead at once; the locked stays.
  s.document->set_KOTN_caution_notice(0);
  s.select_only({a, b});
  EXPECT_EQ(commands->HK_cut_selection(), 1);
  EXPECT_EQ(q->calls, "s6;d6;");
  EXPECT_EQ(s.edit()->get_HK_paste_anchor_index(), 0u);
  EXPECT_EQ(s.edit()->get_HK_paste_repeat_count(), 0u);
  EXPECT_EQ(s.drawn(), 2u);
  EXPECT_EQ(s.selection(), (std::vector<KOT_Graphic_Master *>{a}));
  EXPECT_EQ(s.history(), (std::vector<std::string>{"Cut Selection"}));
  // The cut graphics are on the pasteboard: both come back.
  EXPECT_EQ(commands->HK_paste(), 1);
  EXPECT_EQ(s.drawn(), 4u);
  EXPECT_EQ(s.selection().size(), 2u);
  // With notices on the user is asked first; "Don't Cut" keeps everything.
  s.document->set_KOTN_caution_notice(1);
  const uint32_t steps = s.edit()->KOT_history_step_count();
  EXPECT_EQ(commands->HK_cut_selection(), 1);
  EXPECT_EQ(s.alert->shown, 1);
  EXPECT_EQ(text_of(s.alert->get_KOT_title_string()), "Really Cut?");
  // The copies are of the locked graphic and the cut one: one unlocked.
  EXPECT_EQ(text_of(s.alert->get_KOT_message_string()),
            "Cut the selected graphic? (Use the Graphic View > Tools Editor to turn this Caution Notice off)");
  ZQ_Ref<KOT_Answer_Callback> answer((new KOT_Answer_Callback)->KOF_init());
  answer->set_KOT_result_code(2);
  commands->HK_cut_selection_after_alert(answer.get());
  EXPECT_EQ(s.drawn(), 4u);
  EXPECT_EQ(s.edit()->KOT_history_step_count(), steps);
  s.edit()->set_HK_event_qualifier(nullptr);
}

TEST(LayerPasteboard, ADropLandsItsLowerLeftCornerOnThePointAndAPasteWithoutHistoryStillInserts) {
  Paste_Scene s("paste_drop");
  KOT_Copy_Service *drop = KOT_Copy_Service::get_KOT_drag_copy_service();
  KOT_Graphic_Master *a = s.add(10, 10, 30, 20);
  KOT_Graphic_Master *b = s.add(40, 15, 50, 40);
  s.select_only({a, b});
  s.commands()->HK_copy_selection_with(drop);
  s.commands()->HK_insert_graphics_at_point(drop, KOT_Point{100, 50});
  ASSERT_EQ(s.drawn(), 4u);
  const std::vector<KOT_Graphic_Master *> dropped = s.selection();
  ASSERT_EQ(dropped.size(), 2u);
  EXPECT_EQ(s.edit()->get_HK_focused_graphic(), dropped[1]);
  EXPECT_EQ(dropped[0]->edit_part->get_KOT_is_being_edited(), 0);
  HK_Graphic_List *selected = s.edit()->get_HK_graphic_list();
  selected->HK_recompute_bounds();
  EXPECT_DOUBLE_EQ(selected->get_HK_union_graphic_rect().minimum.x, 100);
  EXPECT_DOUBLE_EQ(selected->get_HK_union_graphic_rect().minimum.y, 50);
  EXPECT_EQ(s.history(), (std::vector<std::string>{"Drop"}));
  // With recording off a paste inserts all the same.
  s.page->set_KOT_does_use_history(0);
  s.commands()->HK_copy_selection_with(s.service.get());
  s.commands()->HK_paste_from_pasteboard(s.service.get());
  EXPECT_EQ(s.drawn(), 6u);
  EXPECT_EQ(s.history(), (std::vector<std::string>{"Drop"}));
  drop->KOT_clear_contents_and_provider();
}

namespace layer_pasteboard_test {

// A group of the scene's layer: a layer master taking the group's kind,
// with a rectangle and, when labelled, a label as its children.
KOT_Graphic_Master *add_group(Paste_Scene &s, bool labelled) {
  HK_Layer *group = zqt_new_layer(s.layer.get());
  KOT_set_run_mode(1);
  group->container_kind = HK_CONTAINER_GROUP;
  group->widget = s.view.get();
  HK_Graphic_List *children = group->get_HK_graphic_list();
  children->HK_add_graphic(HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(group));
  if (labelled) children->HK_add_graphic(HK_Label::HK_class_information()->HK_new_graphic_with_parent(group));
  group->HK_rebuild_part_lists_recompute(1);  // the source part's list, as a group's
  auto *edit = (new HK_Graphic_Edit)->KOT_init_with_master(group);
  edit->is_owned = 1;
  group->set_KOT_edit_part(edit);
  auto *index = static_cast<HK_Layer_Content_Index *>(s.edit()->get_HK_content_index());
  index->HK_register_graphic(group);
  index->HK_rebuild_part_lists();
  return group;
}

}  // namespace layer_pasteboard_test

TEST(LayerGrouping, TheDialogOffersWhatTheSelectionCanBecome) {
  Paste_Scene s("grouping");
  KOT_Graphic_Master *plain = s.add(0, 0, 10, 10);
  KOT_Graphic_Master *bare = add_group(s, false);
  KOT_Graphic_Master *row = add_group(s, true);
  KOT_Graphic_Master *other_row = add_group(s, true);
  const std::string warned = "\u26A0\uFE0F";
  struct Case {
    std::vector<KOT_Graphic_Master *> selected;
    uint32_t offer;
    const char *message_start;
    std::string first, third;
  };
  const Case cases[] = {
      {{plain}, HK_GROUPING_PLAIN, "The single graphic can be grouped", "Simple", "nil"},
      {{bare}, HK_GROUPING_PLAIN, "The graphic is already a group and can be further grouped as a simple group or",
       warned + " Simple", "nil"},
      {{row}, HK_GROUPING_SPREADSHEET_OFFERED, "The graphic is already a group and can be further grouped as a simple "
       "group, a group", warned + " Simple", "Spreadsheet"},
      {{row, other_row}, HK_GROUPING_SPREADSHEET_OFFERED, "The graphics can be grouped as a simple group, a group",
       "Simple", "Spreadsheet"},
      {{row, plain}, HK_GROUPING_PLAIN, "The graphics can be grouped as a simple group or", "Simple", "nil"},
  };
  HK_Layer_Commands *commands = s.layer_commands();
  for (const Case &c : cases) {
    s.edit()->HK_deselect_all();
    for (KOT_Graphic_Master *g : c.selected) s.edit()->get_HK_graphic_list()->HK_add_graphic(g);
    const int shown = s.alert->shown;
    EXPECT_EQ(commands->HK_group_selection(), 1);
    EXPECT_EQ(s.alert->shown, shown + 1);
    EXPECT_EQ(commands->HK_group_after_alert(nullptr), c.offer) << c.message_start;
    EXPECT_EQ(text_of(s.alert->get_KOT_title_string()), "Grouping Type");
    EXPECT_EQ(text_of(s.alert->get_KOT_message_string()).rfind(c.message_start, 0), 0u) << c.message_start;
    EXPECT_EQ(text_of(s.alert->get_KOT_first_button_title()), c.first) << c.message_start;
    EXPECT_EQ(text_of(s.alert->get_KOT_third_button_title()), c.third) << c.message_start;
  }
  // Nothing was grouped while the dialog only asked.
  EXPECT_TRUE(s.history().empty());
}

TEST(LayerGrouping, GroupingCopiesTheSelectionIntoANewFocusedGroup) {
  Paste_Scene s("grouping");
  KOT_Graphic_Master *a = s.add(0, 0, 10, 10);
  KOT_Graphic_Master *b = s.add(20, 0, 30, 10);
  s.select_only({a, b});
  ZQ_Ref<ZQT_Paste_Qualifier> q(static_cast<ZQT_Paste_Qualifier *>((new ZQT_Paste_Qualifier)->KOF_init()));
  s.edit()->set_HK_event_qualifier(q.get());
  // Declining the dialog groups nothing; the qualifier still hears.
  ZQ_Ref<KOT_Answer_Callback> answer((new KOT_Answer_Callback)->KOF_init());
  answer->set_KOT_result_code(0);
  s.layer_commands()->HK_group_with_chosen_type(answer.get());
  EXPECT_EQ(s.drawn(), 2u);
  EXPECT_TRUE(s.history().empty());
  // With a class that makes a container the copies go into it.
  s.commands()->HK_group_with(HK_Layer::KOF_class_record());
  ASSERT_EQ(s.drawn(), 1u);
  KOT_Graphic_Master *group = HK_graphic_list_of(s.layer->draw_part)->HK_graphic_at_index(0);
  EXPECT_EQ(s.edit()->get_HK_focused_graphic(), group);
  EXPECT_EQ(HK_graphic_list_of(group->source_part)->get_HK_graphic_count(), 2u);
  EXPECT_EQ(a->get_KOT_is_active(), 0);  // kept for the history
  EXPECT_EQ(s.history(), (std::vector<std::string>{"Group"}));
  // The stand-in's source list does not own the copies a group would.
  HK_graphic_list_of(group->source_part)->HK_release_all_graphics();
  s.edit()->set_HK_event_qualifier(nullptr);
}

// Grouped as "Spreadsheet" the copies become the cells of a data table.
TEST(LayerGrouping, SpreadsheetGroupingMakesADataTable) {
  Paste_Scene s("spreadsheet grouping");
  KOT_Graphic_Master *a = s.add(0, 0, 10, 10);
  KOT_Graphic_Master *b = s.add(20, 0, 30, 10);
  s.select_only({a, b});
  ZQ_Ref<KOT_Answer_Callback> answer((new KOT_Answer_Callback)->KOF_init());
  answer->set_KOT_result_code(3);
  stderr_of([&] { s.layer_commands()->HK_group_with_chosen_type(answer.get()); });
  ASSERT_EQ(s.drawn(), 1u);
  KOT_Graphic_Master *table = HK_graphic_list_of(s.layer->draw_part)->HK_graphic_at_index(0);
  EXPECT_NE(dynamic_cast<HK_Data_Table *>(table), nullptr);
  EXPECT_EQ(s.history(), (std::vector<std::string>{"Group"}));
  EXPECT_EQ(HK_graphic_list_of(table->source_part)->get_HK_graphic_count(), 2u);
}

// Grouped as "Table" the copies become the cells of a table group that draws
// them and answers hits on them; its header cells come from the table parts
// book, one per column and row of the cell grid.
TEST(LayerGrouping, TableGroupingMakesATableGroupThatDrawsItsCells) {
  Table_Parts_Bundle bundle(true);
  Paste_Scene s("table grouping");
  KOT_Graphic_Master *a = s.add(0, 0, 10, 10);
  KOT_Graphic_Master *b = s.add(20, 0, 30, 10);
  s.select_only({a, b});
  ZQ_Ref<KOT_Answer_Callback> answer((new KOT_Answer_Callback)->KOF_init());
  answer->set_KOT_result_code(2);
  std::string said = stderr_of([&] { s.layer_commands()->HK_group_with_chosen_type(answer.get()); });
  // The table's cell grid is made and lays the cells out without a report.
  EXPECT_EQ(said, "");
  ASSERT_EQ(s.drawn(), 1u);
  auto *table = dynamic_cast<HK_Table_Group *>(HK_graphic_list_of(s.layer->draw_part)->HK_graphic_at_index(0));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->get_HK_container_kind(), uint32_t(HK_CONTAINER_TABLE_GROUP));
  EXPECT_EQ(s.history(), (std::vector<std::string>{"Group"}));
  HK_Graphic_List *cells = HK_graphic_list_of(table->source_part);
  ASSERT_EQ(cells->get_HK_graphic_count(), 2u);
  auto *grid = dynamic_cast<HK_Cell_Grid *>(HK_layout_cells_of(table->source_part));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->get_HK_layout_kind(), 3u);
  auto *draw = dynamic_cast<HK_Table_Group_Draw *>(table->draw_part);
  ASSERT_NE(draw, nullptr);
  // One header cell of each kind for the grid of one row and one column,
  // taken out of the book into the layer.
  HK_Graphic_List *columns = draw->get_HK_column_header_list();
  HK_Graphic_List *rows = draw->get_HK_row_header_list();
  ASSERT_EQ(columns->get_HK_graphic_count(), 1u);
  ASSERT_EQ(rows->get_HK_graphic_count(), 1u);
  EXPECT_NE(dynamic_cast<HK_Rectangle *>(columns->HK_graphic_at_index(0)), nullptr);
  EXPECT_EQ(columns->HK_graphic_at_index(0)->owner_graphic, s.layer.get());
  // Two columns: the column header is copied once more.
  grid->set_HK_cell_dimensions({1, 2});
  table->source_part->HK_update_geometry();
  table->draw_part->HK_pull_source_data();
  ASSERT_EQ(columns->get_HK_graphic_count(), 2u);
  ASSERT_EQ(rows->get_HK_graphic_count(), 1u);
  const KOT_Rectangle r = table->bounds_part->bounds.reference;
  // The grid packs the two columns from the first cell's place.
  EXPECT_DOUBLE_EQ(r.minimum.x, 0);
  EXPECT_DOUBLE_EQ(r.maximum.x, 20);
  // Column headers above the cells, the row header left of them.
  cells->HK_recompute_reference_bounds();
  const KOT_Rectangle u = cells->get_HK_union_reference_rect();
  EXPECT_DOUBLE_EQ(columns->HK_graphic_at_index(0)->bounds_part->bounds.reference.minimum.y, u.maximum.y);
  EXPECT_DOUBLE_EQ(rows->HK_graphic_at_index(0)->bounds_part->bounds.reference.maximum.x, u.minimum.x);

  // Drawn column headers first, then row headers, then the cells.
  {
    cairo_surface_t *surface = ZQP_pixel_surface_create(40, 30);
    ZQ_Ref<ZQT_Order_Context> order(static_cast<ZQT_Order_Context *>(
        (new ZQT_Order_Context)->HK_init_with_surface_width_height(surface, 40, 30)));
    order->set_KOT_culling(0);
    table->draw_part->HK_draw_in_context(order.get());
    const std::vector<ZQ_Root *> expected = {columns->HK_graphic_at_index(0), columns->HK_graphic_at_index(1),
                                             rows->HK_graphic_at_index(0), cells->HK_graphic_at_index(0),
                                             cells->HK_graphic_at_index(1)};
    EXPECT_EQ(order->begun, expected);
    order.reset();
    ZQP_surface_destroy(surface);
  }
  // The cells are painted through the table; nothing once it does not draw.
  auto painted = [&] {
    Pixel_Context p(40, 30);
    p.c->set_KOT_culling(0);
    s.layer->draw_part->HK_draw_in_context(p.c.get());
    uint32_t n = 0;
    for (uint32_t y = 0; y < 30; ++y)
      for (uint32_t x = 0; x < 40; ++x) n += (p.rgba(x, y) & 0xff) != 0;
    return n;
  };
  EXPECT_GT(painted(), 100u);
  table->draw_part->does_draw = 0;
  EXPECT_EQ(painted(), 0u);
  table->draw_part->does_draw = 1;
  auto *edit = dynamic_cast<HK_Table_Group_Edit *>(table->edit_part);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->HK_hit_test_point({{15, 5}, {15, 5}}, nullptr), 1);
  EXPECT_EQ(edit->get_HK_hit_region(), uint32_t(HK_TABLE_HIT_CELLS));
  EXPECT_EQ(edit->get_HK_hit_index(), 1);

  // The header lists and their grids go into the archive after the base
  // draw keys and come back with their cells.
  KOT_Encoding_Options_Record o = {};
  o.does_decode_class = 1;
  o.security_type = 2;
  ZQ_Ref<KOT_Dictionary_Coder> w(static_cast<KOT_Dictionary_Coder *>(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, s.layer.get(), o)));
  w->KOT_encode_root_object(table);
  const std::string encoded = KOF_text(w->get_KOT_encoding());
  for (const char *key : {"column_header_graphics", "row_header_graphics", "column_header_grid", "row_header_grid"})
    EXPECT_NE(encoded.find(key), std::string::npos) << key;
  EXPECT_LT(encoded.find("column_header_graphics"), encoded.find("row_header_grid"));
  ZQ_Ref<KOT_Dictionary_Coder> reader(static_cast<KOT_Dictionary_Coder *>(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, s.layer.get(), o)));
  ZQ_Ref<ZQ_Root> back;
  // The decoded table says nothing about itself.
  said = stderr_of([&] { back.reset(reader->KOT_decode_root_object_from_string(nullptr, w->get_KOT_encoding())); });
  EXPECT_EQ(said.find("HK_Table_Group"), std::string::npos) << said;
  auto *decoded = dynamic_cast<HK_Table_Group *>(back.get());
  ASSERT_NE(decoded, nullptr);
  auto *decoded_draw = dynamic_cast<HK_Table_Group_Draw *>(decoded->draw_part);
  ASSERT_NE(decoded_draw, nullptr);
  EXPECT_EQ(decoded_draw->get_HK_column_header_graphics()->get_HK_graphic_count(), 2u);
  EXPECT_EQ(decoded_draw->get_HK_row_header_graphics()->get_HK_graphic_count(), 1u);
  auto *decoded_grid = dynamic_cast<HK_Cell_Grid *>(decoded_draw->get_HK_column_header_grid());
  ASSERT_NE(decoded_grid, nullptr);
  EXPECT_EQ(decoded_grid->get_HK_graphic_list(), decoded_draw->get_HK_column_header_graphics());
  EXPECT_EQ(decoded_grid->get_HK_column_count(), 2u);
  auto *decoded_rows = dynamic_cast<HK_Cell_Grid *>(decoded_draw->get_HK_row_header_grid());
  ASSERT_NE(decoded_rows, nullptr);
  EXPECT_EQ(decoded_rows->get_HK_graphic_list(), decoded_draw->get_HK_row_header_graphics());
}

// Without the table parts book the table is grouped all the same, with no
// header cells to copy.
TEST(LayerGrouping, TableGroupingWithoutThePartsBookHasNoHeaders) {
  Table_Parts_Bundle bundle(false);
  Paste_Scene s("table grouping without parts");
  KOT_Graphic_Master *a = s.add(0, 0, 10, 10);
  s.select_only({a});
  const std::string said = stderr_of([&] { s.commands()->HK_group_with(HK_Table_Group::KOF_class_record()); });
  EXPECT_NE(said.find("Template named: HKB_Table_parts does not exist.\n"), std::string::npos) << said;
  ASSERT_EQ(s.drawn(), 1u);
  auto *table = dynamic_cast<HK_Table_Group *>(HK_graphic_list_of(s.layer->draw_part)->HK_graphic_at_index(0));
  ASSERT_NE(table, nullptr);
  auto *draw = static_cast<HK_Table_Group_Draw *>(table->draw_part);
  EXPECT_EQ(draw->get_HK_column_header_list()->get_HK_graphic_count(), 0u);
  EXPECT_EQ(draw->get_HK_row_header_list()->get_HK_graphic_count(), 0u);
  EXPECT_EQ(HK_layout_cells_of(table->source_part)->get_HK_layout_kind(), 3u);
}

TEST(LayerEditing, FontStepsAndTheCanNotEditNoticeFollowTheSelection) {
  Paste_Scene s("editing");
  Console_Reports quiet_reports;
  KOT_Graphic_Master *a = s.add(0, 0, 10, 10);
  KOT_Graphic_Master *b = s.add(20, 0, 30, 10);
  HK_Layer_Commands *commands = s.layer_commands();
  s.select_only({a, b});
  EXPECT_EQ(commands->HK_set_selection_font(nullptr), 1);
  for (KOT_Graphic_Master *g : {a, b}) {
    ASSERT_EQ(g->edit_part->KOT_history_step_count(), 1u);
    EXPECT_EQ(text_of(g->edit_part->history_titles->elements[0]), "Font");
  }
  // (The layer's "Selection Font" element step needs a last-state snapshot,
  // which this scene lacks: the refused step leaves the font set.)
  EXPECT_EQ(commands->HK_vertex_index_helper_font(), nullptr);  // rectangles show no font
  // A rectangle has no edit mode: with notices on the user is told why and
  // the key is taken; with notices off nothing happens.
  s.edit()->set_HK_focused_graphic(b);
  struct Case {
    uint32_t notices;
    int shown;
    uint32_t handled;
  };
  for (const Case &c : {Case{1, 1, HK_EVENT_HANDLED}, Case{0, 0, 0}}) {
    s.document->set_KOTN_caution_notice(c.notices);
    const int before = s.alert->shown;
    ZQ_Ref<KOT_Event_Record> e((new KOT_Event_Record)->KOF_init());
    commands->HK_edit_selection(e.get());
    EXPECT_EQ(s.alert->shown - before, c.shown) << c.notices;
    EXPECT_EQ(e->is_handled, c.handled) << c.notices;
  }
  EXPECT_EQ(text_of(s.alert->get_KOT_title_string()), "Can Not Edit");
  EXPECT_EQ(text_of(s.alert->get_KOT_message_string()), "This graphic does not have direct edit capability.");
  EXPECT_EQ(s.edit()->get_HK_interaction_mode(), uint32_t(HK_INTERACTION_EDITING));
}

namespace layer_pasteboard_test {

// Legends group into a layer standing in for the group kind.
struct Legend_Group_Class {
  Legend_Group_Class() { HK_Legend::HK_set_group_class(HK_Layer::KOF_class_record()); }
  ~Legend_Group_Class() { HK_Legend::HK_set_group_class(nullptr); }
};

std::string label_text(KOT_Graphic_Master *g) {
  auto *source = g ? dynamic_cast<HK_Label_Source *>(g->source_part) : nullptr;
  return source ? text_of(source->text) : "not a label";
}

}  // namespace layer_pasteboard_test

TEST(Legend, EntriesDescribeTheDataLayerAndSitInTheCornerOverTheirBackground) {
  // Labels take the default font of the shared facility when there is one;
  // these entries are measured in the label's own default, so a shared
  // facility an earlier test made is set aside (forgotten, not released),
  // and the default font cover put back afterwards.
  KOT_User_Facility *before = KOT_User_Facility::get_KOT_shared_user_facility();
  if (before) KOT_User_Facility::KOT_shared_user_facility_of_kind(KOT_FACILITY_FORGET_SHARED);
  ZQ_Scope_Guard restore_cover([before] {
    if (before && !KOT_Font_Cover::get_KOT_default_cover()) KOT_Font_Cover::set_KOT_default_cover(before->font_cover);
  });
  Paste_Scene s("legend");
  Legend_Group_Class group_class;
  Console_Reports quiet_reports;
  KOT_Graphic_Master *a = s.add(0, 0, 10, 10);
  s.add(20, 0, 30, 10);
  ZQ_Ref<KOF_Widestring> name((new KOF_Widestring)->KOF_init_from_utf8("A"));
  a->name_part->set_KOT_widget_description(name.get());
  legend_attributes(a)->fill_color->set_KOT_RGB(0xFF0000FFu);
  struct Case {
    uint8_t undescribed;
    std::vector<std::string> labels;
  };
  const Case cases[] = {{0, {"A"}}, {1, {"A", "Data 2"}}};
  for (const Case &c : cases) {
    ZQ_Ref<HK_Legend> legend((new HK_Legend)->KOF_init());
    legend->set_HK_includes_undescribed(c.undescribed);
    legend->set_HK_legend_corner(HK_LEGEND_CORNER_MIN_MIN);
    legend->HK_make_legend_in_layer_from_layer_in_rect(s.layer.get(), s.layer.get(), {{0, 0}, {200, 100}});
    ASSERT_NE(legend->get_KOT_master(), nullptr);
    HK_Graphic_List *entries = legend->get_HK_entry_list();
    const uint32_t n = c.labels.size();
    ASSERT_EQ(entries->get_HK_graphic_count(), 2 * n);
    KOT_Graphic_Master *square = entries->HK_graphic_at_index(0);
    EXPECT_TRUE(square->KOF_is_kind_of_class(HK_Rectangle::KOF_class_record()));
    const KOT_Rectangle box = square->bounds_part->bounds.reference;
    EXPECT_DOUBLE_EQ(box.maximum.x - box.minimum.x, 15);
    EXPECT_DOUBLE_EQ(box.maximum.y - box.minimum.y, 15);
    EXPECT_FLOAT_EQ(legend_attributes(square)->line_width, 0.25f);
    EXPECT_EQ(KOT_color_record_pack_rgba(&legend_attributes(square)->fill_color->color), 0xFF0000FFu);
    for (uint32_t k = 0; k < n; ++k) EXPECT_EQ(label_text(entries->HK_graphic_at_index(n + k)), c.labels[k]);
    // Corner 4: the entries' minimum 10 inside, the background 5 larger.
    entries->HK_recompute_bounds();
    const KOT_Rectangle group = entries->get_HK_union_reference_rect();
    EXPECT_DOUBLE_EQ(group.minimum.x, 10);
    EXPECT_DOUBLE_EQ(group.minimum.y, 10);
    const KOT_Rectangle back = legend->get_HK_background()->bounds_part->bounds.reference;
    EXPECT_DOUBLE_EQ(back.minimum.x, group.minimum.x - 5);
    EXPECT_DOUBLE_EQ(back.maximum.y, group.maximum.y + 5);
    EXPECT_EQ(s.drawn(), 4u);  // the two graphics, the background, the group
    entries->HK_release_all_graphics();  // the stand-in group does not own its entries
    legend->HK_unregister_from_layer();
  }
}

// What chart makers ask: swatches of each painted, described graphic at the
// corner they set, rebuilt in place, and taken out of the layer again.
TEST(Legend, ChartMakersPlaceSwatchesAtTheirCornerAndRemoveTheLegend) {
  Paste_Scene s("legend");
  Legend_Group_Class group_class;
  Console_Reports quiet_reports;
  KOT_Graphic_Master *a = s.add(0, 0, 10, 10);
  KOT_Graphic_Master *b = s.add(20, 0, 30, 10);
  ZQ_Ref<KOF_Widestring> name((new KOF_Widestring)->KOF_init_from_utf8("A"));
  a->name_part->set_KOT_widget_description(name.get());
  legend_attributes(a)->fill_color->set_KOT_RGB(0xFF0000FFu);
  ZQ_Ref<HK_Legend> legend((new HK_Legend)->KOF_init());
  // Undescribed graphics get no entry; once described, the second one does
  // (the legend's own background in the same layer stays undescribed).
  struct Case {
    uint8_t undescribed, reversed;
    uint32_t corner;
    std::vector<std::string> labels;
  };
  const Case cases[] = {{0, 0, HK_LEGEND_CORNER_MIN_MIN, {"A"}}, {0, 1, HK_LEGEND_CORNER_MAX_MAX, {"B", "A"}}};
  KOT_Graphic_Master *group = nullptr;
  for (const Case &c : cases) {
    if (c.reversed) {
      ZQ_Ref<KOF_Widestring> second((new KOF_Widestring)->KOF_init_from_utf8("B"));
      b->name_part->set_KOT_widget_description(second.get());
    }
    legend->set_HK_includes_undescribed(c.undescribed);
    legend->set_HK_reverses_entries(c.reversed);
    legend->HK_set_legend_position(c.corner);
    legend->HK_place_legend_in_data_layer_frame(s.layer.get(), s.layer.get(), {{0, 0}, {200, 100}});
    ASSERT_NE(legend->get_KOT_master(), nullptr);
    if (!group) group = legend->get_KOT_master();
    EXPECT_EQ(legend->get_KOT_master(), group);  // rebuilt in place
    HK_Graphic_List *entries = legend->get_HK_entry_list();
    const uint32_t n = c.labels.size();
    ASSERT_EQ(entries->get_HK_graphic_count(), 2 * n);
    for (uint32_t k = 0; k < n; ++k) {
      KOT_Graphic_Master *swatch = entries->HK_graphic_at_index(k);
      EXPECT_TRUE(swatch->KOF_is_kind_of_class(HK_Circle::KOF_class_record())) << k;
      EXPECT_EQ(label_text(entries->HK_graphic_at_index(n + k)), c.labels[k]);
    }
    const uint32_t red_at = c.reversed ? n - 1 : 0;
    EXPECT_EQ(KOT_color_record_pack_rgba(&legend_attributes(entries->HK_graphic_at_index(red_at))->fill_color->color),
              0xFF0000FFu);
    entries->HK_recompute_bounds();
    const KOT_Rectangle placed = entries->get_HK_union_reference_rect();
    if (c.corner == HK_LEGEND_CORNER_MIN_MIN) {
      EXPECT_DOUBLE_EQ(placed.minimum.x, 10);
      EXPECT_DOUBLE_EQ(placed.minimum.y, 10);
    } else {
      EXPECT_DOUBLE_EQ(placed.maximum.x, 190);
      EXPECT_DOUBLE_EQ(placed.maximum.y, 90);
    }
    EXPECT_EQ(s.drawn(), 4u);  // the two graphics, the background, the group
  }
  legend->get_HK_entry_list()->HK_release_all_graphics();  // the stand-in group does not own its entries
  legend->HK_remove_legend();
  EXPECT_EQ(legend->get_KOT_master(), nullptr);
  EXPECT_EQ(legend->get_HK_background(), nullptr);
  EXPECT_EQ(s.drawn(), 2u);
}

TEST(Legend, NothingDescribedMakesNoLegendAndTheCommandSaysSo) {
  Paste_Scene s("legend");
  Legend_Group_Class group_class;
  Console_Reports quiet_reports;
  s.add(0, 0, 10, 10);
  ZQ_Ref<HK_Legend> legend((new HK_Legend)->KOF_init());
  legend->HK_make_legend_in_layer_from_layer_in_rect(s.layer.get(), s.layer.get(), {{0, 0}, {200, 100}});
  EXPECT_EQ(legend->get_KOT_master(), nullptr);
  EXPECT_EQ(legend->get_HK_background(), nullptr);
  EXPECT_EQ(s.drawn(), 1u);
  EXPECT_EQ(s.layer_commands()->HK_make_legend_with_in_rect(s.layer.get(), {{0, 0}, {200, 100}}), 1);
  EXPECT_EQ(text_of(s.alert->get_KOT_title_string()), "Did Not Append Legend");
  EXPECT_EQ(s.alert->get_KOT_presentation_style(), uint32_t(HK_ALERT_STYLE_NOTICE));
  EXPECT_EQ(s.history(), (std::vector<std::string>{"Legend"}));
  EXPECT_EQ(s.drawn(), 1u);
  // The attribute mask of an entry-less legend marks nothing.
  ZQ_Ref<KOF_Unsigned_Array> mask((new KOF_Unsigned_Array)->KOF_init());
  EXPECT_EQ(legend->HK_fill_attribute_mask(mask.get()), 0u);
}

namespace layer_pasteboard_test {

// A trend builder whose counts the test sets.
class ZQT_Trend_Builder : public HK_Trend_Builder_Interface {
  ZQ_DECLARE_CLASS(ZQT_Trend_Builder)
 public:
  static inline uint32_t appended = 0, rejected = 0;
  static inline ZQ_Root *built_for = nullptr;
  void HK_build_trends_for_layer(ZQ_Root *layer) override { built_for = layer; }
  uint32_t get_HK_appended_trend_count() override { return appended; }
  uint32_t get_HK_rejected_trend_count() override { return rejected; }
};
ZQ_DEFINE_CLASS(ZQT_Trend_Builder, HK_Trend_Builder_Interface, {}, {})

// The page layer as the canvas history asks it: only its root layer.
class ZQT_History_Page : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_History_Page)
 public:
  ZQ_Root *root = nullptr;
  ZQ_Root *get_HK_root_layer() { return root; }
};
const ZQ_Method_Entry k_history_page_methods[] = {
    ZQ_METHOD("get_HK_root_layer", &ZQT_History_Page::get_HK_root_layer),
};
ZQ_DEFINE_CLASS(ZQT_History_Page, ZQ_Root, k_history_page_methods, {})

}  // namespace layer_pasteboard_test

TEST(LayerTrends, TheStepIsRecordedFirstAndTheNoticeFollowsTheCounts) {
  Paste_Scene s("trends");
  HK_set_trend_builder_class(ZQT_Trend_Builder::KOF_class_record());
  struct Case {
    uint32_t appended, rejected;
    const char *notice;  // nil: none
  };
  const Case cases[] = {{0, 1, "Did Not Append Trends"}, {2, 1, "Rejected Trends"}, {2, 0, nullptr}};
  for (const Case &c : cases) {
    ZQT_Trend_Builder::appended = c.appended;
    ZQT_Trend_Builder::rejected = c.rejected;
    const int shown = s.alert->shown;
    EXPECT_EQ(s.layer_commands()->HK_make_trends(), 1);
    EXPECT_EQ(ZQT_Trend_Builder::built_for, s.layer.get());
    EXPECT_EQ(s.alert->shown - shown, c.notice ? 1 : 0) << c.appended << " " << c.rejected;
    if (c.notice) { EXPECT_EQ(text_of(s.alert->get_KOT_title_string()), c.notice); }
  }
  EXPECT_EQ(s.history(), (std::vector<std::string>{"Trend", "Trend", "Trend"}));
  HK_set_trend_builder_class(nullptr);
}

TEST(CanvasHistory, TheViewKeepsOneUndoManagerAndItsActionsStepTheRootLayer) {
  Paste_Scene s("canvas_history");
  ZQ_Ref<ZQT_History_Page> page(static_cast<ZQT_History_Page *>((new ZQT_History_Page)->KOF_init()));
  ZQ_Ref<HK_Canvas_History> history(static_cast<HK_Canvas_History *>((new HK_Canvas_History)->KOF_init()));
  EXPECT_EQ(history->HK_undo_manager_for_page_layer(nullptr), nullptr);  // no page layer: nothing kept
  HK_Undo_Manager *manager = history->HK_undo_manager_for_page_layer(page.get());
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(history->HK_undo_manager_for_page_layer(page.get()), manager);
  // Without a root layer the actions do nothing.
  EXPECT_EQ(HK_Canvas_History::HK_undo_through_history(page.get()), 0);
  page->root = s.layer.get();
  KOT_Graphic_Master *a = s.add(10, 10, 30, 20);
  s.select_only({a});
  s.commands()->HK_copy_selection_with(s.service.get());
  s.commands()->HK_paste_from_pasteboard(s.service.get());
  ASSERT_EQ(s.drawn(), 2u);
  // The pasted graphic is focused, with no history of its own: the
  // layer's answers, the same as with nothing focused.
  ASSERT_NE(s.edit()->get_HK_focused_graphic(), nullptr);
  EXPECT_EQ(manager->KOT_can_undo(), 1);
  EXPECT_EQ(text_of(static_cast<KOF_Widestring *>(manager->KOT_undo_menu_item_title())), "Undo Paste");
  s.edit()->set_HK_focused_graphic(nullptr);
  EXPECT_EQ(manager->KOT_can_undo(), 1);
  EXPECT_EQ(text_of(static_cast<KOF_Widestring *>(manager->KOT_undo_menu_item_title())), "Undo Paste");
  // The first undo takes exactly the paste back; redo brings it again.
  EXPECT_EQ(HK_Canvas_History::HK_undo_through_history(page.get()), 1);
  EXPECT_EQ(s.drawn(), 1u);
  EXPECT_EQ(HK_Canvas_History::HK_redo_through_history(page.get()), 1);
  EXPECT_EQ(s.drawn(), 2u);
  EXPECT_EQ(HK_Canvas_History::HK_redo_through_history(page.get()), 0);
}

// Grouped as "Simple" the graphics become the children of a group, by name.
TEST(LayerGrouping, SimpleGroupingMakesAGroupOfTheSelection) {
  Paste_Scene s("simple grouping");
  KOT_Graphic_Master *a = s.add(0, 0, 10, 10);
  KOT_Graphic_Master *b = s.add(20, 0, 30, 10);
  s.select_only({a, b});
  ZQ_Ref<KOT_Answer_Callback> answer((new KOT_Answer_Callback)->KOF_init());
  answer->set_KOT_result_code(1);
  std::string said = stderr_of([&] { s.layer_commands()->HK_group_with_chosen_type(answer.get()); });
  EXPECT_EQ(said, "");
  ASSERT_EQ(s.drawn(), 1u);
  auto *group = dynamic_cast<HK_Group *>(HK_graphic_list_of(s.layer->draw_part)->HK_graphic_at_index(0));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->get_KOF_class(), HK_Group::KOF_class_record());
  EXPECT_EQ(group->get_HK_container_kind(), uint32_t(HK_CONTAINER_GROUP));
  HK_Graphic_List *children = HK_graphic_list_of(group->source_part);
  ASSERT_EQ(children->get_HK_graphic_count(), 2u);
  EXPECT_DOUBLE_EQ(group->bounds_part->bounds.reference.maximum.x, 30);
}

// Without a stand-in the legend's group is the group kind, its grid set for
// two columns of entries.
TEST(Legend, TheLegendGroupIsAGroupWithItsGridSet) {
  Paste_Scene s("legend group");
  Console_Reports quiet_reports;
  KOT_Graphic_Master *a = s.add(0, 0, 10, 10);
  ZQ_Ref<KOF_Widestring> name((new KOF_Widestring)->KOF_init_from_utf8("A"));
  a->name_part->set_KOT_widget_description(name.get());
  ZQ_Ref<HK_Legend> legend((new HK_Legend)->KOF_init());
  legend->set_HK_legend_corner(HK_LEGEND_CORNER_MIN_MIN);
  legend->HK_make_legend_in_layer_from_layer_in_rect(s.layer.get(), s.layer.get(), {{0, 0}, {200, 100}});
  auto *group = dynamic_cast<HK_Group *>(legend->get_KOT_master());
  ASSERT_NE(group, nullptr);
  auto *grid = dynamic_cast<HK_Cell_Grid *>(HK_layout_cells_of(group->source_part));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->get_HK_text_alignment(), 2u);
  ASSERT_GE(grid->get_HK_column_alignments()->length, 2u);
  EXPECT_EQ(grid->get_HK_column_alignments()->elements[0], 6u);
  EXPECT_EQ(grid->get_HK_column_alignments()->elements[1], 4u);
  EXPECT_DOUBLE_EQ(grid->get_HK_cell_inset().x, 2);
  EXPECT_EQ(grid->get_HK_cell_adjust_count(), 0u);
  HK_Graphic_List *entries = legend->get_HK_entry_list();
  ASSERT_EQ(entries->get_HK_graphic_count(), 2u);
  EXPECT_EQ(grid->get_HK_row_count(), 1u);
  EXPECT_EQ(grid->get_HK_column_count(), 2u);
  // The label stands right of the symbol: columns laid out by the grid.
  EXPECT_GT(entries->HK_graphic_at_index(1)->bounds_part->bounds.reference.minimum.x,
            entries->HK_graphic_at_index(0)->bounds_part->bounds.reference.maximum.x);
  legend->HK_unregister_from_layer();
}
