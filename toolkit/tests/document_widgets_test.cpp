// The document's page widget, window and attachment list: pages swapped
// through the page-swapping layer, animation steps, broadcasts, window
// notifications, template books, widgets loaded from files and the
// full-screen controller and print info archived with the book. The view
// layers and the selector manager are stood in for by doubles that record
// what they are sent.
#include "platform/pdf/zqp_pdf.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/files/kof_file.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_coder_files.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_folder.h"
#include "toolkit/documents/kot_file_panels.h"
#include "toolkit/documents/kot_full_screen_controller.h"
#include "toolkit/documents/kot_print_info.h"
#include "toolkit/documents/kot_printing.h"
#include "platform/ui/print/zqp_print_runner.h"
#include "platform/ui/window/zqp_alert.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/kot_run_loop.h"
#include "platform/ui/zqp_run_loop.h"
#include "toolkit/kot_toolkit.h"
#include "toolkit/model/image/kot_image_data.h"
#include "toolkit/model/view/kot_view_layers.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/tests/support/kot_points_page.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// What the doubles were sent, in order.
std::vector<std::string> calls;
// One log serves the doubles in this file, so a test can check the order of calls between
// different objects. Tests clear it after their own preparation, to leave only the calls under
// test.
void note(const std::string &call) { calls.push_back(call); }
// Matches the whole entry, argument included, so "animation:stop 0" and "animation:stop 1" are
// different calls. It says nothing about order or repeats; tests that care compare the complete
// list.
bool was_sent(const std::string &call) {
  for (const std::string &c : calls)
    if (c == call) return true;
  return false;
}
// This and the next two values are what the doubles' getters report. They belong to the file and
// not to one widget, so a setting also holds for a widget that is created later, while a book is
// being loaded.
uint32_t template_mode = 0;
uint32_t animation_state = 1;
uint8_t is_animating = 0;
}  // namespace

// ---- Layer doubles ----
class ZQT_Doc_Page_Layer : public KOT_Page_Layer {
  ZQ_DECLARE_CLASS(ZQT_Doc_Page_Layer)
 public:
  // Kept for comparison by address; no reference is taken.
  ZQ_Root *facility = nullptr;
  // Answers from the file-level setting, so a test can turn a document into a template without
  // touching its page layer.
  uint32_t get_KOT_template_mode() { return template_mode; }
  void HK_did_edit(ZQ_Root *) override { note("page:HK_did_edit"); }
  void KOT_clear_selection_flags() override { note("page:clear_selection"); }
  void KOT_drop_page_objects() override { note("page:drop_page_objects"); }
  void KOT_set_page_switch_mode(uint32_t mode) override { note("page:switch_mode " + std::to_string(mode)); }
  void KOT_display_all() override { note("page:display_all"); }
  // Records the hand-over and does not call the base class. The widget loading test reads the
  // field to see that the holder's facility got this far.
  void HK_set_user_facility(ZQ_Root *value) override {
    facility = value;
    note("page:facility");
  }
};
// Ties each selector to the double's method, so a message sent by name is recorded just like a
// direct virtual call. A method added to the double that is sent by name needs a row here as well.
const ZQ_Method_Entry k_page_layer_methods[] = {
    ZQ_METHOD("get_KOT_template_mode", &ZQT_Doc_Page_Layer::get_KOT_template_mode),
    ZQ_METHOD("HK_did_edit:", &ZQT_Doc_Page_Layer::HK_did_edit),
    ZQ_METHOD("KOT_clear_selection_flags", &ZQT_Doc_Page_Layer::KOT_clear_selection_flags),
    ZQ_METHOD("KOT_drop_page_objects", &ZQT_Doc_Page_Layer::KOT_drop_page_objects),
    ZQ_METHOD("KOT_set_page_switch_mode:", &ZQT_Doc_Page_Layer::KOT_set_page_switch_mode),
    ZQ_METHOD("KOT_display_all", &ZQT_Doc_Page_Layer::KOT_display_all),
    ZQ_METHOD("HK_set_user_facility:", &ZQT_Doc_Page_Layer::HK_set_user_facility),
};
ZQ_DEFINE_CLASS(ZQT_Doc_Page_Layer, KOT_Page_Layer, k_page_layer_methods, {})

class ZQT_Doc_Animation_Layer : public KOT_Animation_Layer {
  ZQ_DECLARE_CLASS(ZQT_Doc_Animation_Layer)
 public:
  // The test's own settings, not the layer's fields of the same names.
  uint32_t get_KOT_animation_state() { return ::animation_state; }
  // The leading :: selects the file-level variable. Without it the name would be looked up in the
  // class and its bases first.
  uint8_t get_KOT_is_animating() { return ::is_animating; }
  // Only logs: the base layer's own count is left as it was.
  void set_KOT_execution_count(uint32_t count) { note("animation:count " + std::to_string(count)); }
  // Logs the step instead of running one, so a test can tell that a step was asked for without a
  // timer or real drawing.
  void KOT_animation_timer_fired(ZQ_Root *) override { note("animation:step"); }
  void KOT_stop_animation(uint8_t refresh) override { note("animation:stop " + std::to_string(refresh)); }
};
const ZQ_Method_Entry k_animation_methods[] = {
    ZQ_METHOD("get_KOT_animation_state", &ZQT_Doc_Animation_Layer::get_KOT_animation_state),
    ZQ_METHOD("get_KOT_is_animating", &ZQT_Doc_Animation_Layer::get_KOT_is_animating),
    ZQ_METHOD("set_KOT_execution_count:", &ZQT_Doc_Animation_Layer::set_KOT_execution_count),
    ZQ_METHOD("KOT_animation_timer_fired:", &ZQT_Doc_Animation_Layer::KOT_animation_timer_fired),
    ZQ_METHOD("KOT_stop_animation:", &ZQT_Doc_Animation_Layer::KOT_stop_animation),
};
ZQ_DEFINE_CLASS(ZQT_Doc_Animation_Layer, KOT_Animation_Layer, k_animation_methods, {})

class ZQT_Doc_Swapping_Layer : public KOT_Page_Swapping_Layer {
  ZQ_DECLARE_CLASS(ZQT_Doc_Swapping_Layer)
 public:
  // Holds the page left and the page entered for each swap, in order. The pointers are for
  // comparison only, so the pages must still exist when a test looks up their addresses.
  std::vector<std::pair<ZQ_Root *, ZQ_Root *>> swaps;
  void KOT_update_widgets_for_page_swap_to(ZQ_Root *from, ZQ_Root *to) override { swaps.emplace_back(from, to); }
};
const ZQ_Method_Entry k_swapping_methods[] = {
    ZQ_METHOD("KOT_update_widgets_for_page_swap:to:", &ZQT_Doc_Swapping_Layer::KOT_update_widgets_for_page_swap_to),
};
ZQ_DEFINE_CLASS(ZQT_Doc_Swapping_Layer, KOT_Page_Swapping_Layer, k_swapping_methods, {})

class ZQT_Doc_Display_Layer : public KOT_Display_Layer {
  ZQ_DECLARE_CLASS(ZQT_Doc_Display_Layer)
 public:
  void set_KOT_is_opaque(uint8_t opaque) { note("display:opaque " + std::to_string(opaque)); }
};
const ZQ_Method_Entry k_display_methods[] = {
    ZQ_METHOD("set_KOT_is_opaque:", &ZQT_Doc_Display_Layer::set_KOT_is_opaque),
};
ZQ_DEFINE_CLASS(ZQT_Doc_Display_Layer, KOT_Display_Layer, k_display_methods, {})

// The view model's own names: the template type, the responder found by name.
class ZQT_Doc_Typed_Page_Layer : public KOT_Page_Layer {
  ZQ_DECLARE_CLASS(ZQT_Doc_Typed_Page_Layer)
 public:
  // A constant 1, answered under this name only. The value reaches the document only if it also
  // asks for the template type, not just the template mode.
  uint32_t get_KOT_template_type() { return 1; }
};
const ZQ_Method_Entry k_typed_page_layer_methods[] = {
    ZQ_METHOD("get_KOT_template_type", &ZQT_Doc_Typed_Page_Layer::get_KOT_template_type),
};
ZQ_DEFINE_CLASS(ZQT_Doc_Typed_Page_Layer, KOT_Page_Layer, k_typed_page_layer_methods, {})

class ZQT_Doc_Responders : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Doc_Responders)
 public:
  // Returns itself for whatever name it is given, so a test recognizes by address that the look-up
  // ended here.
  ZQ_Root *KOT_find_responder_named(KOF_String *) { return this; }
};
const ZQ_Method_Entry k_responders_methods[] = {
    ZQ_METHOD("KOT_find_responder_named:", &ZQT_Doc_Responders::KOT_find_responder_named),
};
ZQ_DEFINE_CLASS(ZQT_Doc_Responders, ZQ_Root, k_responders_methods, {})

// A page widget whose layers are the doubles.
class ZQT_Doc_Widget : public KOT_View_Master {
  ZQ_DECLARE_CLASS(ZQT_Doc_Widget)
 public:
  // The setters leave the layer they replace to the caller.
  void KOT_make_layers() override {
    // The base class builds the full set first. Only four layers are swapped below, so the others,
    // the coordinate layer among them, stay real.
    KOT_View_Master::KOT_make_layers();
    // Collected before the setters run, since afterwards the widget no longer points to these
    // layers and they could not be released.
    ZQ_Root *old[] = {get_KOT_page_layer(), get_KOT_animation_layer(), get_KOT_page_swapping_layer(),
                      get_KOT_display_layer()};
    set_KOT_page_layer(static_cast<KOT_Page_Layer *>((new ZQT_Doc_Page_Layer)->KOT_init_with_view_master(this)));
    set_KOT_animation_layer(
        static_cast<KOT_Animation_Layer *>((new ZQT_Doc_Animation_Layer)->KOT_init_with_view_master(this)));
    set_KOT_page_swapping_layer(
        static_cast<KOT_Page_Swapping_Layer *>((new ZQT_Doc_Swapping_Layer)->KOT_init_with_view_master(this)));
    set_KOT_display_layer(static_cast<KOT_Display_Layer *>((new ZQT_Doc_Display_Layer)->KOT_init_with_view_master(this)));
    // Released only after the replacements are in place, so the widget never points to a layer
    // that is already gone. Layers that were not made are skipped.
    for (ZQ_Root *layer : old)
      if (layer) layer->KOF_release();
  }
  // Not an override, so it is reachable by selector only through the table below.
  void KOTN_prepare_page_widget() { note("widget:prepare"); }
};
const ZQ_Method_Entry k_widget_methods[] = {
    ZQ_METHOD("KOTN_prepare_page_widget", &ZQT_Doc_Widget::KOTN_prepare_page_widget),
};
ZQ_DEFINE_CLASS(ZQT_Doc_Widget, KOT_View_Master, k_widget_methods, {})

ZQT_Doc_Widget *new_widget() {
  // The caller owns the returned widget. The layers are made here because initializing alone is
  // not relied on to make them.
  auto *widget = static_cast<ZQT_Doc_Widget *>((new ZQT_Doc_Widget)->KOF_init());
  widget->KOT_make_layers();
  return widget;
}

// A document that makes its page widget, as the engine's does.
class ZQT_Doc_Widget_Document : public KOT_Document {
  ZQ_DECLARE_CLASS(ZQT_Doc_Widget_Document)
 public:
  ZQT_Doc_Widget_Document *KOT_init_with_document_manager_is_managed(KOT_Document_Manager_Interface *manager,
                                                                 uint8_t managed) override {
    // The base initializer runs first, so the widget check and the page class below act on a
    // document that is already set up.
    KOT_Document::KOT_init_with_document_manager_is_managed(manager, managed);
    // A page widget that is already there is kept; replacing it here would lose the only pointer
    // to it.
    if (!page_widget) page_widget = new_widget();
    set_KOTN_page_class(ZQT_Points_Page::KOF_class_record());
    return this;
  }
  // Stores the type and leaves the window alone, so a test can follow changes of type without any
  // change of display. The display argument is ignored.
  void KOTN_set_window_type_display(uint32_t type, uint8_t) override {
    window_type = type;
  }
};
ZQ_DEFINE_CLASS(ZQT_Doc_Widget_Document, KOT_Document, {}, {})

// ---- Attachment list, inspector and controls double ----
class ZQT_Doc_Panels : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Doc_Panels)
 public:
  // Prefixes each log entry, so several instances of this class can share the log and still be
  // told apart, as in "inspector:color" and "controls:color".
  std::string who;
  uint32_t presentation_kind = 2;
  // The answer to a look-up by name. Null means not found, which makes the document go on to its
  // next source.
  ZQ_Root *registered = nullptr;
  ZQ_Root *last_state = nullptr;
  // Returns the object itself, so it can be named in the same expression that creates it.
  ZQT_Doc_Panels *named(const char *name) {
    who = name;
    return this;
  }
  uint32_t get_KOT_presentation_kind() { return presentation_kind; }
  // Stores the value besides logging it, so a handler that changes the kind also changes what the
  // getter reports next.
  void set_KOT_presentation_kind(uint32_t kind) {
    presentation_kind = kind;
    note(who + ":kind " + std::to_string(kind));
  }
  // The comma operator logs first and then yields 1, so the sender sees success.
  uint8_t KOT_close_selectors() { return note(who + ":close"), 1; }
  uint8_t KOT_close_transient_selectors() { return note(who + ":close_kind_1"), 1; }
  uint8_t KOT_close_secondary_selectors() { return note(who + ":close_kind_2"), 1; }
  uint8_t KOT_hide_all_selectors() { return note(who + ":hide"), 1; }
  void KOT_update_panel_placements() { note(who + ":placements"); }
  ZQ_Root *KOT_object_with_registration_name(ZQ_Root *) { return note(who + ":named"), registered; }
  void KOT_broadcast_color_state(ZQ_Root *state) {
    last_state = state;
    note(who + ":color");
  }
  void KOT_broadcast_interface_theme() { note(who + ":theme"); }
};
const ZQ_Method_Entry k_panels_methods[] = {
    ZQ_METHOD("get_KOT_presentation_kind", &ZQT_Doc_Panels::get_KOT_presentation_kind),
    ZQ_METHOD("set_KOT_presentation_kind:", &ZQT_Doc_Panels::set_KOT_presentation_kind),
    ZQ_METHOD("KOT_close_selectors", &ZQT_Doc_Panels::KOT_close_selectors),
    ZQ_METHOD("KOT_close_transient_selectors", &ZQT_Doc_Panels::KOT_close_transient_selectors),
    ZQ_METHOD("KOT_close_secondary_selectors", &ZQT_Doc_Panels::KOT_close_secondary_selectors),
    ZQ_METHOD("KOT_hide_all_selectors", &ZQT_Doc_Panels::KOT_hide_all_selectors),
    ZQ_METHOD("KOT_update_panel_placements", &ZQT_Doc_Panels::KOT_update_panel_placements),
    ZQ_METHOD("KOT_object_with_registration_name:", &ZQT_Doc_Panels::KOT_object_with_registration_name),
    ZQ_METHOD("KOT_broadcast_color_state:", &ZQT_Doc_Panels::KOT_broadcast_color_state),
    ZQ_METHOD("KOT_broadcast_interface_theme", &ZQT_Doc_Panels::KOT_broadcast_interface_theme),
};
ZQ_DEFINE_CLASS(ZQT_Doc_Panels, ZQ_Root, k_panels_methods, {})

// ---- Full-screen controller and print info doubles ----
class ZQT_Doc_Full_Screen : public KOT_Full_Screen_Controller {
  ZQ_DECLARE_CLASS(ZQT_Doc_Full_Screen)
 public:
  // Stands for the whole full-screen state: tests set it directly, and no window or event loop is
  // involved.
  uint8_t in_full_screen = 0;
  ZQ_Root *document = nullptr;
  // Takes the place of the base class's initializer with the document and runs only the plain one.
  // The document is stored as a borrowed pointer, which tests compare.
  ZQT_Doc_Full_Screen *KOT_init_with_document(ZQ_Root *value) override {
    KOF_init();
    document = value;
    return this;
  }
  uint8_t get_KOT_is_full_screen() override { return in_full_screen; }
  // Takes effect at once, while the toolkit's own controller restores the window type on a later
  // pass of the event loop.
  void KOT_end_full_screen() override {
    in_full_screen = 0;
    note("full_screen:end");
  }
  // Writing and reading must use the same key and the same default, or the flag would not survive
  // a round trip.
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override {
    ZQ_Ref<KOF_String> k(key("ZQT_in_full_screen"));
    coder->KOF_encode_bool_for_key_default(in_full_screen, k.get(), 0);
  }
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override {
    ZQ_Ref<KOF_String> k(key("ZQT_in_full_screen"));
    uint32_t status = 0;
    // The first argument is the fallback, so an archive without the key reads as not in full
    // screen. The status is required by the call but not looked at.
    in_full_screen = coder->KOF_decode_bool_for_key_status(0, k.get(), &status) ? 1 : 0;
  }
};
ZQ_DEFINE_CLASS(ZQT_Doc_Full_Screen, KOT_Full_Screen_Controller, {}, {})

class ZQT_Doc_Print_Info : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Doc_Print_Info)
 public:
  // The default is 1 in the field, in the encoder and in the decoder. The round trip uses 7, so a
  // value that was merely defaulted cannot pass for one that was read.
  uint32_t copies = 1;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override {
    ZQ_Ref<KOF_String> k(key("ZQT_copies"));
    coder->KOF_encode_unsigned_for_key_default(copies, k.get(), 1);
  }
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override {
    ZQ_Ref<KOF_String> k(key("ZQT_copies"));
    uint32_t status = 0;
    copies = coder->KOF_decode_unsigned_for_key_status(1, k.get(), &status);
  }
};
ZQ_DEFINE_CLASS(ZQT_Doc_Print_Info, ZQ_Root, {}, {})

// A page whose graphics are all printable.
class ZQT_Printable_Page : public ZQT_Points_Page {
  ZQ_DECLARE_CLASS(ZQT_Printable_Page)
 public:
  // Reports one visible graphic whatever the page holds, so the printing test gets its sheets
  // without drawing anything on the pages.
  uint32_t KOTN_visible_nested_graphic_count() override { return 1; }
};
ZQ_DEFINE_CLASS(ZQT_Printable_Page, ZQT_Points_Page, {}, {})

// The application's delegate (its shared inspector) and companion (its
// edit object, shown in an inspector).
class ZQT_Doc_Companion : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Doc_Companion)
 public:
  // Borrowed. Null plays an application that has not made its shared inspector yet.
  ZQ_Root *shared_inspector = nullptr;
  // One entry for each request in order, so a repeated notification shows up as a second entry.
  std::vector<ZQ_Root *> shown_in;
  ZQ_Root *get_KOT_shared_inspector() { return shared_inspector; }
  // The companion is its own edit object, so the request to show it in an inspector comes back to
  // this same instance.
  ZQ_Root *get_KOT_application_edit_object() { return this; }
  uint8_t KOT_show_in_inspector(ZQ_Root *inspector) {
    shown_in.push_back(inspector);
    return 1;
  }
};
const ZQ_Method_Entry k_companion_methods[] = {
    ZQ_METHOD("get_KOT_shared_inspector", &ZQT_Doc_Companion::get_KOT_shared_inspector),
    ZQ_METHOD("get_KOT_application_edit_object", &ZQT_Doc_Companion::get_KOT_application_edit_object),
    ZQ_METHOD("KOT_show_in_inspector:", &ZQT_Doc_Companion::KOT_show_in_inspector),
};
ZQ_DEFINE_CLASS(ZQT_Doc_Companion, ZQ_Root, k_companion_methods, {})

namespace {

class Document_Widgets : public ::testing::Test {
 protected:
  ZQ_Temporary_Folder folder{"document_widgets"};
  fs::path root;
  Quiet_Class_Log quiet;

  void SetUp() override {
    KOT_start_toolkit(1, 0);
    root = folder.path();
    // Created before it is made the default, so documents made by the tests find an existing
    // folder to keep their backstore in.
    fs::create_directories(root / "backstore");
    ZQ_Ref<KOF_String> backstore(owned((root / "backstore").string()));
    KOT_Document::set_KOTN_default_backstore_directory(backstore.get());
    // The log and the three settings are shared by the tests of this process. Resetting them here
    // keeps one test's choices from changing the next one's result.
    calls.clear();
    template_mode = 0;
    animation_state = 1;
    is_animating = 0;
  }
  void TearDown() override {
    // New documents go back to the temporary folder: this one is removed.
    KOT_Document::set_KOTN_default_backstore_directory(ZQ_Ref<KOF_String>(owned("")).get());
    // The implementation classes are class-wide too. Null brings back the toolkit's own, which the
    // tests that replace nothing depend on.
    KOT_Full_Screen_Controller::set_KOT_implementation_class(nullptr);
    KOT_Print_Info::set_KOT_implementation_class(nullptr);
  }

  // Goes through the factory so that the document is set up by the usual path, with its printed
  // messages swallowed. The caller owns the result: most tests put it in a ZQ_Ref, and the
  // teardown test releases it by hand.
  static ZQT_Doc_Widget_Document *new_document() {
    KOT_Document *document = nullptr;
    stderr_of([&] {
      document = KOT_Document::KOTN_create_document_of_class_for_placement_window_type(
          ZQT_Doc_Widget_Document::KOF_class_record(), nullptr, 0, 5);
    });
    return static_cast<ZQT_Doc_Widget_Document *>(document);
  }
  // Unchecked: it relies on the document having been made with the widget double as its page
  // widget.
  static ZQT_Doc_Widget *widget_of(KOT_Document *document) { return static_cast<ZQT_Doc_Widget *>(document->page_widget); }
  // Gives null if the page layer is not the double, so a test that loaded an unknown widget should
  // check the result before using it.
  static ZQT_Doc_Page_Layer *page_layer_of(ZQ_Root *widget) {
    return dynamic_cast<ZQT_Doc_Page_Layer *>(static_cast<KOT_View_Master *>(widget)->get_KOT_page_layer());
  }

  // Opens a book from disk as a new document, which the caller owns. The result can be null and
  // the messages are swallowed; the test that needs the report makes the decode call itself.
  static KOT_Document *open_book(const std::string &path) {
    ZQ_Ref<KOF_File> folder((new KOF_File)->KOF_init());
    folder->KOF_set_path_text(path.c_str());
    KOT_Document *document = nullptr;
    stderr_of([&] { document = KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, folder.get(), 0, 5); });
    return document;
  }
};

TEST_F(Document_Widgets, ShowingPagesSwapsWidgetsAndOnlyLeavingTheBackgroundClearsTheSelection) {
  ZQ_Ref<ZQT_Doc_Widget_Document> document(new_document());
  auto *swapping = static_cast<ZQT_Doc_Swapping_Layer *>(widget_of(document.get())->get_KOT_page_swapping_layer());
  // Page 0 is the background. Showing it first makes the next change one that leaves the
  // background, which is the case that clears the selection.
  document->KOTN_show_page(0);
  KOT_Layer_Manager *background = document->get_KOTN_current_page();
  calls.clear();
  document->KOTN_show_page(3);
  EXPECT_EQ(calls, std::vector<std::string>{"page:clear_selection"});
  KOT_Layer_Manager *third = document->get_KOTN_current_page();
  // Two page changes have been made, so at least two swaps are expected. The assertion also
  // protects the calls to back() below.
  ASSERT_GE(swapping->swaps.size(), 2u);
  EXPECT_EQ(swapping->swaps.back().first, static_cast<ZQ_Root *>(background));
  EXPECT_EQ(swapping->swaps.back().second, static_cast<ZQ_Root *>(third));

  // Going from 2 to 3 does not leave the background, so the log stays empty while the widgets are
  // still swapped to page 3.
  document->KOTN_show_page(2);
  calls.clear();
  document->KOTN_show_page(3);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(swapping->swaps.back().second, static_cast<ZQ_Root *>(third));
}

TEST_F(Document_Widgets, PageChangesStepRunningAnimationsRedisplayIdlePagesAndMarkTheWindow) {
  ZQ_Ref<ZQT_Doc_Widget_Document> document(new_document());
  auto *window = static_cast<KOI_Window *>((new KOI_Window)->KOF_init());
  document->set_KOTN_window(window);  // the document closes it at the end
  document->KOTN_show_page(2);
  // Each row names the call that must appear and the one that must not. State 2 steps the
  // animation and does not redisplay; state 0 redisplays and does not step. The switch mode and
  // the reset of the count are expected for both.
  struct Case {
    uint32_t state;
    const char *expected;
    const char *not_expected;
  } cases[] = {{2, "animation:step", "page:display_all"}, {0, "page:display_all", "animation:step"}};
  for (const Case &c : cases) {
    calls.clear();
    animation_state = c.state;
    document->KOTN_page_did_change();
    EXPECT_TRUE(was_sent("page:switch_mode 1")) << c.state;
    EXPECT_TRUE(was_sent("animation:count 0")) << c.state;
    EXPECT_TRUE(was_sent(c.expected)) << c.state;
    EXPECT_FALSE(was_sent(c.not_expected)) << c.state;
  }
  // The document's own mark is cleared and only the page is marked, so the changed state seen
  // below must have come up from the page.
  document->set_KOTN_is_changed(0);
  document->get_KOTN_current_page()->set_KOTN_is_changed(1);
  document->KOTN_page_did_change();
  EXPECT_EQ(document->get_KOTN_is_changed(), 1);
  EXPECT_EQ(window->get_KOI_needs_saving(), 1);
  // Going back to untitled also takes the mark off the window, not just off the document.
  document->KOTN_reset_to_untitled();
  EXPECT_EQ(window->get_KOI_needs_saving(), 0);

  calls.clear();
  // The page layer is told to drop its objects, and the document then has no current page, so
  // nothing is left pointing at a released page.
  document->KOTN_release_pages();
  EXPECT_EQ(calls, std::vector<std::string>{"page:drop_page_objects"});
  EXPECT_EQ(document->get_KOTN_current_page(), nullptr);
}

TEST_F(Document_Widgets, BroadcastsReachThePageLayerInspectorControlsAndAttachments) {
  ZQ_Ref<ZQT_Doc_Widget_Document> document(new_document());
  // The test holds its own reference to the inspector and hands the document only a pointer.
  ZQ_Ref<ZQT_Doc_Panels> inspector(static_cast<ZQT_Doc_Panels *>((new ZQT_Doc_Panels)->KOF_init())->named("inspector"));
  auto *controls = static_cast<ZQT_Doc_Panels *>((new ZQT_Doc_Panels)->KOF_init())->named("controls");
  document->window_type = KOT_WINDOW_TYPE_BOOK;  // owns its attachment list
  auto *attachments = static_cast<ZQT_Doc_Panels *>((new ZQT_Doc_Panels)->KOF_init())->named("attachments");
  document->set_KOTN_inspector_controller_field(inspector.get());
  document->set_KOTN_controls(controls);
  document->set_KOT_attachment_list(attachments);
  ZQ_Ref<ZQ_Root> state((new ZQ_Root)->KOF_init());

  // The exact order is checked: page layer, inspector, controls, attachments. The state object is
  // passed on as it is, which the address check on the attachment list shows.
  document->KOT_broadcast_color_state(state.get());
  EXPECT_EQ(calls, (std::vector<std::string>{"page:HK_did_edit", "inspector:color", "controls:color",
                                             "attachments:color"}));
  EXPECT_EQ(attachments->last_state, state.get());

  calls.clear();
  // The theme goes to the inspector and the controls only; the page layer and the attachment list
  // log nothing.
  document->KOT_broadcast_interface_theme();
  EXPECT_EQ(calls, (std::vector<std::string>{"inspector:theme", "controls:theme"}));

  // The first object found wins; later sources are not asked.
  calls.clear();
  // Only the controls have an answer. The inspector is asked first and returns null, the controls
  // return the object, and the attachment list never appears in the log.
  controls->registered = state.get();
  ZQ_Ref<KOF_String> name(owned("field"));
  EXPECT_EQ(document->KOT_object_with_registration_name(name.get()), state.get());
  EXPECT_EQ(calls, (std::vector<std::string>{"inspector:named", "controls:named"}));

  calls.clear();
  // The first call is passed on to the page widget and the second to the attachment list, one
  // entry each.
  document->KOTN_prepare_page_widget();
  document->KOT_update_panel_placements();
  EXPECT_EQ(calls, (std::vector<std::string>{"widget:prepare", "attachments:placements"}));
}

TEST_F(Document_Widgets, TheViewModelsOwnNamesAreAnsweredToo) {
  ZQ_Ref<ZQT_Doc_Widget_Document> document(new_document());
  // The first page layer double answers the template mode with the file's setting, 0 here, so the
  // later 1 can only come from the replacement layer.
  EXPECT_EQ(document->KOTN_template_mode(), 0u);
  // The setter does not release the layer it replaces, so the old pointer is kept for the release
  // that follows the swap.
  ZQ_Root *replaced = widget_of(document.get())->get_KOT_page_layer();
  widget_of(document.get())->set_KOT_page_layer(static_cast<KOT_Page_Layer *>(
      (new ZQT_Doc_Typed_Page_Layer)->KOT_init_with_view_master(widget_of(document.get()))));
  replaced->KOF_release();
  EXPECT_EQ(document->KOTN_template_mode(), 1u);
  document->window_type = KOT_WINDOW_TYPE_BOOK;  // owns its attachment list
  auto *responders = static_cast<ZQT_Doc_Responders *>((new ZQT_Doc_Responders)->KOF_init());
  document->set_KOT_attachment_list(responders);
  ZQ_Ref<KOF_String> name(owned("field"));
  // No inspector or controls are set, so the look-up runs through to the attachment list, which
  // answers to its other selector for finding a responder.
  EXPECT_EQ(document->KOT_object_with_registration_name(name.get()), responders);
  // The browser front's controller look-up ends at the same responder list.
  EXPECT_EQ(document->KOT_controller_named(name.get()), responders);
  // The responder double would return itself for any name, so null here means that the document
  // stops at a missing name and does not ask.
  EXPECT_EQ(document->KOT_controller_named(nullptr), nullptr);
}

TEST_F(Document_Widgets, DisplayTitleAndNumberForTheBrowserFront) {
  ZQ_Ref<ZQT_Doc_Widget_Document> document(new_document());
  const std::string name = KOF_text(document->get_KOTN_name());
  // The same unsaved document has two wordings. The name is read from the document first, because
  // the test does not choose it.
  EXPECT_EQ(KOF_text(document->get_KOT_display_title()), name + " (Not Saved)");
  EXPECT_EQ(KOF_text(document->get_KOTN_window_title()), name + " (No Saved Path)") << "the window keeps its own wording";
  document->set_KOTN_serial_number(7);
  EXPECT_EQ(document->get_KOT_document_number(), 7);
}

TEST_F(Document_Widgets, WindowNotificationsActOnTheAttachmentListByItsState) {
  ZQ_Ref<ZQT_Doc_Widget_Document> document(new_document());
  document->window_type = KOT_WINDOW_TYPE_BOOK;  // owns its attachment list
  auto *attachments = static_cast<ZQT_Doc_Panels *>((new ZQT_Doc_Panels)->KOF_init())->named("list");
  document->set_KOT_attachment_list(attachments);
  auto *window = static_cast<KOI_Window *>((new KOI_Window)->KOF_init());
  document->set_KOTN_window(window);
  using Handler = void (KOT_Document::*)(ZQ_Root *);
  // Each row gives the handler, the presentation kind the list reports, whether the window is key,
  // and the calls expected. With kind 2 the list is acted on and with kind 1 it is left alone.
  // Moving also needs the key window, while becoming active does not. The full-screen rows close
  // both groups of selectors and then switch the kind to the other value.
  struct Case {
    Handler handler;
    uint32_t state;
    uint8_t key;
    std::vector<std::string> expected;
  } cases[] = {
      {&KOT_Document::KOTN_window_did_become_active, 2, 0, {"list:placements"}},
      {&KOT_Document::KOTN_window_did_become_active, 1, 0, {}},
      {&KOT_Document::KOTN_window_did_move, 2, 0, {}},
      {&KOT_Document::KOTN_window_did_move, 2, 1, {"list:placements"}},
      {&KOT_Document::KOTN_window_did_miniaturize, 2, 0, {"list:hide"}},
      {&KOT_Document::KOTN_window_did_miniaturize, 1, 0, {}},
      {&KOT_Document::KOTN_window_will_close, 2, 0, {"list:close"}},
      {&KOT_Document::KOTN_window_will_close, 1, 0, {}},
      {&KOT_Document::KOTN_window_will_enter_full_screen, 2, 0, {"list:close_kind_1", "list:close_kind_2", "list:kind 1"}},
      {&KOT_Document::KOTN_window_will_exit_full_screen, 1, 0, {"list:close_kind_1", "list:close_kind_2", "list:kind 2"}},
  };
  int index = 0;
  for (const Case &c : cases) {
    calls.clear();
    // Set again for each row because the full-screen handlers change it: entering leaves the kind
    // at 1, which would alter the row after it.
    attachments->presentation_kind = c.state;
    window->set_KOI_is_key(c.key);
    (document.get()->*c.handler)(nullptr);
    EXPECT_EQ(calls, c.expected) << "case " << index;
    ++index;
  }

  // Leaving full screen ends an active session of the controller.
  KOT_Full_Screen_Controller::set_KOT_implementation_class(ZQT_Doc_Full_Screen::KOF_class_record());
  // The document makes its controller on the first request, from the class set just before. The
  // second request below must return the same object, or state set on one would be lost.
  auto *controller = dynamic_cast<ZQT_Doc_Full_Screen *>(document->get_KOTN_full_screen_controller());
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->document, document.get());
  EXPECT_EQ(document->get_KOTN_full_screen_controller(), controller);
  // Set by hand to play a running session; the handler has to notice it and end it.
  controller->in_full_screen = 1;
  calls.clear();
  document->KOTN_window_will_exit_full_screen(nullptr);
  EXPECT_TRUE(was_sent("full_screen:end"));
  EXPECT_EQ(document->KOTN_is_full_screen(), 0);
}

// Keys 10 and 11 read back as objects of their classes; a template (page
// layer's template mode 1) writes neither them nor the server transfer.
TEST_F(Document_Widgets, FullScreenAndPrintInfoRoundTripAndTemplatesLeaveThemOut) {
  KOT_Full_Screen_Controller::set_KOT_implementation_class(ZQT_Doc_Full_Screen::KOF_class_record());
  KOT_Print_Info::set_KOT_implementation_class(ZQT_Doc_Print_Info::KOF_class_record());
  ZQ_Ref<ZQT_Doc_Widget_Document> document(new_document());
  auto *controller = static_cast<ZQT_Doc_Full_Screen *>(document->get_KOTN_full_screen_controller());
  // Differs from the default of 0, so reading back 1 proves that the controller was really stored.
  controller->in_full_screen = 1;
  auto *print_info = static_cast<ZQT_Doc_Print_Info *>((new ZQT_Doc_Print_Info)->KOF_init());
  print_info->copies = 7;
  document->set_KOTN_print_info(print_info);  // owned by the document
  ZQ_Ref<ZQ_Root> transfer((new ZQT_Doc_Print_Info)->KOF_init());
  // The test keeps its own reference, unlike the print info above. The transfer needs no special
  // class, because only the presence of its key in the file is checked.
  document->set_KOTN_server_transfer(transfer.get());

  // Uncompressed archives, so that the keys written can be looked for.
  KOT_Encoding_Options_Record options = KOT_encoding_options_record_for(KOT_ENCODING_DOCUMENT);
  options.does_compress_encoding = 0;
  options.does_encode_key_index = 0;
  document->KOTN_set_options_override(&options);
  const char *const template_keys[] = {"KOT_document_full_screen", "KOT_document_print_info",
                                       "KOT_document_server_transfer"};
  // The same document is written twice with the same contents. Only the mode reported by the page
  // layer differs, so a difference between the two files comes from that.
  for (uint32_t mode : {0u, 1u}) {
    template_mode = mode;
    const std::string book = (root / ("mode" + std::to_string(mode) + ".zqibook")).string();
    document->KOTN_mark_changed();
    ZQ_Ref<KOF_String> target(owned(book));
    ASSERT_TRUE(document->KOTN_write_document_to(target.get())) << mode;
    // Read in binary and searched as a std::string, which copes with zero bytes, so a key is found
    // wherever it stands in the archive.
    std::ifstream in(fs::path(book) / "document.zqidefinition", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // Found has to equal mode 0: with mode 0 each key must be there, with mode 1 each must be
    // absent. One comparison covers both directions.
    for (const char *name : template_keys)
      EXPECT_EQ(bytes.str().find(name) != std::string::npos, mode == 0) << name << " mode " << mode;
    ZQ_Ref<KOT_Document> reopened(open_book(book));
    ASSERT_NE(reopened.get(), nullptr) << mode;
    // The accessor for an existing controller is used because the ordinary one makes a controller
    // when there is none, and the null expected for a template could then never be seen.
    auto *read_controller = dynamic_cast<ZQT_Doc_Full_Screen *>(reopened->get_KOTN_existing_full_screen_controller());
    auto *read_info = dynamic_cast<ZQT_Doc_Print_Info *>(reopened->get_KOTN_print_info());
    if (mode == 0) {
      ASSERT_NE(read_controller, nullptr);
      EXPECT_EQ(read_controller->in_full_screen, 1);
      ASSERT_NE(read_info, nullptr);
      EXPECT_EQ(read_info->copies, 7u);
    } else {
      EXPECT_EQ(read_controller, nullptr);
      EXPECT_EQ(read_info, nullptr);
    }
  }
}

// The toolkit's own controller and print info come back under keys 10 and
// 11; an object of another class under key 11 is dropped.
TEST_F(Document_Widgets, RealFullScreenControllerAndPrintInfoReopen) {
  const std::string book = (root / "real.zqibook").string();
  const std::string other = (root / "other.zqibook").string();
  {
    // The document lives only inside this block, so what is checked later comes from the files
    // alone.
    ZQ_Ref<ZQT_Doc_Widget_Document> document(new_document());
    auto *controller = dynamic_cast<KOT_Full_Screen_Controller *>(document->get_KOTN_full_screen_controller());
    ASSERT_NE(controller, nullptr);
    controller->in_full_screen = 1;
    auto *info = (new KOT_Print_Info)->KOF_init();
    // Both values are picked to be recognizable after reopening: 3 copies and 2 tile columns.
    info->set_KOT_copies(3);
    info->set_KOT_tile_columns(2);
    document->set_KOTN_print_info(info);
    ZQ_Ref<KOF_String> target(owned(book));
    ASSERT_TRUE(document->KOTN_write_document_to(target.get()));
    // Another class written under key 11.
    KOT_Print_Info::set_KOT_implementation_class(ZQT_Doc_Print_Info::KOF_class_record());
    // This class derives from ZQ_Root and not from KOT_Print_Info, so once the implementation
    // class is back to normal the stored object no longer fits.
    document->set_KOTN_print_info((new ZQT_Doc_Print_Info)->KOF_init());
    document->KOTN_mark_changed();
    ZQ_Ref<KOF_String> second(owned(other));
    ASSERT_TRUE(document->KOTN_write_document_to(second.get()));
    // Has to happen before the second book is read: with the replacement still set, its object
    // would count as the right class and would not be dropped.
    KOT_Print_Info::set_KOT_implementation_class(nullptr);
  }
  ZQ_Ref<KOT_Document> reopened(open_book(book));
  ASSERT_NE(reopened.get(), nullptr);
  auto *controller = dynamic_cast<KOT_Full_Screen_Controller *>(reopened->get_KOTN_existing_full_screen_controller());
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->get_KOT_is_full_screen(), 1);
  // The reopened controller must belong to the document just read; the one it was written from is
  // already gone.
  EXPECT_EQ(controller->get_KOTN_document(), reopened.get());
  auto *info = dynamic_cast<KOT_Print_Info *>(reopened->get_KOTN_print_info());
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->get_KOT_copies(), 3);
  EXPECT_EQ(info->get_KOT_tile_columns(), 2u);
  // Holds the reopened document, in spite of its name. What is dropped is the print info inside
  // it; the document itself still opens.
  KOT_Document *dropped = nullptr;
  const std::string report = stderr_of([&] {
    ZQ_Ref<KOF_File> folder((new KOF_File)->KOF_init());
    folder->KOF_set_path_text(other.c_str());
    dropped = KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, folder.get(), 0, 5);
  });
  // Takes over the reference from the decode call, so the document is released even if an
  // assertion below ends the test.
  ZQ_Ref<KOT_Document> held(dropped);
  ASSERT_NE(dropped, nullptr);
  EXPECT_EQ(dropped->get_KOTN_print_info(), nullptr);
  EXPECT_NE(report.find("object dropped"), std::string::npos) << report;
}

// The switch happens on the next pass of the document's event loop; the
// end restores the window type and frame.
TEST_F(Document_Widgets, FullScreenSwitchesOnTheNextPassAndEndingRestores) {
  // The window and loop outlive the document, which only borrows them.
  ZQ_Ref<KOT_Platform_Window> window(static_cast<KOT_Platform_Window *>(
      (new KOT_Platform_Window)
          ->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer({{10, 20}, {410, 320}}, 15, 2, 0)));
  window->set_KOI_will_release_when_closed(0);  // the test's reference outlives the document's close
  ZQ_Ref<KOT_Run_Loop_Driver> loop((new KOT_Run_Loop_Driver)->KOT_init_with_user_facility_holder(nullptr, nullptr));
  ZQ_Ref<ZQT_Doc_Widget_Document> document(new_document());
  document->set_KOTN_window(window.get());
  document->set_KOT_event_loop(loop.get());
  // The widget double leaves this layer real, so the controller has true rectangles to save and
  // restore.
  KOT_Coordinate_Layer *coordinates = widget_of(document.get())->get_KOT_coordinate_layer();
  ASSERT_NE(coordinates, nullptr);
  // Rectangles are given as minimum and maximum corners. The view's upper corner has y 400, the
  // value looked for in the saved rectangle further down.
  coordinates->page_rectangle = {{0, 0}, {600, 800}};
  coordinates->view_rectangle = {{5, 5}, {300, 400}};
  // Type and frame are noted before anything starts, as the values that ending must bring back.
  const uint32_t type = document->get_KOTN_window_type();
  const KOT_Rectangle frame = window->get_KOI_frame();
  auto *controller = static_cast<KOT_Full_Screen_Controller *>(document->get_KOTN_full_screen_controller());
  calls.clear();
  controller->KOT_begin_full_screen();
  controller->KOT_begin_full_screen();  // once only
  // Beginning only schedules the switch, so the type is still the old one until the loop has run.
  EXPECT_EQ(document->get_KOTN_window_type(), type);
  ZQP_Run_Loop::current().run_mode_before(ZQP_MODE_DEFAULT, 0);
  EXPECT_EQ(document->get_KOTN_window_type(), KOT_WINDOW_TYPE_FULL_SCREEN);
  EXPECT_EQ(controller->saved_view_rectangle.maximum.y, 400);
  // Plays the screen-sized frame a window would have by now. Without a change of frame the later
  // comparison would hold even if nothing had been restored.
  window->KOI_update_to_frame_do_display({{0, 0}, {1440, 900}}, 0);
  controller->KOT_end_full_screen();
  // The flag goes off at once, while the window type and the frame come back only on the pass
  // after it.
  EXPECT_EQ(controller->get_KOT_is_full_screen(), 0);
  ZQP_Run_Loop::current().run_mode_before(ZQP_MODE_DEFAULT, 0);
  EXPECT_EQ(document->get_KOTN_window_type(), type);
  EXPECT_EQ(window->get_KOI_frame().maximum.x, frame.maximum.x);
  EXPECT_EQ(window->get_KOI_frame().minimum.y, frame.minimum.y);
  // Ending again does nothing.
  calls.clear();
  controller->KOT_end_full_screen();
  ZQP_Run_Loop::current().run_mode_before(ZQP_MODE_DEFAULT, 0);
  EXPECT_TRUE(calls.empty());
}

// Print jobs: an unset variant is refused with its alert, a 5-page job
// writes a 5-page PDF and leaves the highest page number, tiles count
// their rows from the top (a sheet's record told its tile), and a
// cancelled dialog says so.
TEST_F(Document_Widgets, PrintingWritesItsSheetsAndReportsItsState) {
  ZQ_Ref<KOT_Platform_Window> window(static_cast<KOT_Platform_Window *>(
      (new KOT_Platform_Window)
          ->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer({{10, 20}, {410, 320}}, 15, 2, 0)));
  window->set_KOI_will_release_when_closed(0);  // the test's reference outlives the document's close
  ZQ_Ref<ZQT_Doc_Widget_Document> document(new_document());
  document->set_KOTN_window(window.get());
  // Replaces the page class chosen by the document double, so pages made from here on count as
  // having something to print.
  document->set_KOTN_page_class(ZQT_Printable_Page::KOF_class_record());
  // Gives the document 5 pages without making them one by one.
  document->set_KOTN_highest_page_number(5);
  ZQ_Ref<KOF_String> out(owned(root.string()));
  KOT_Printing::set_KOT_output_folder(out.get());
  // The queued dialog answers and the alert history are global, so leftovers from another test
  // would be taken for this one's.
  ZQP_print_clear_answers();
  ZQP_alert_clear_answers();
  ZQP_alert_clear_history();
  auto *info = (new KOT_Print_Info)->KOF_init();
  // The title would climb out of the output folder if it were used as a path. The file written for
  // it is expected as "_job.pdf" directly inside the folder.
  info->get_KOT_job_title()->KOF_set_from_text_encoding_type("../job", 4);
  document->set_KOTN_print_info(info);  // owned by the document
  // Made before the variant is set. The printing object uses the same info, so each later change
  // to it applies to the next run.
  ZQ_Ref<KOT_Printing> printing((new KOT_Printing)->KOT_init_with_document(document.get()));
  // Alerts appear on a later pass of the loop, so one pass is run before the history is read. The
  // two texts are joined with a bar, and an empty history gives an empty string.
  auto last_alert = [] {
    ZQP_Run_Loop::current().run_mode_before(ZQP_MODE_DEFAULT, 0);
    auto history = ZQP_alert_history();
    return history.empty() ? std::string() : history.back().alert.message_text + "|" + history.back().alert.informative_text;
  };

  info->set_KOT_variant(0);
  printing->KOT_print();
  EXPECT_EQ(printing->get_KOT_run_state(), KOT_PRINT_VARIANT_UNSET);
  EXPECT_EQ(last_alert(), "Print Configuration|The print information type has not been set.");

  info->set_KOT_variant(1);
  info->set_KOT_page_selection_mode(3);
  printing->KOT_print();
  EXPECT_EQ(printing->get_KOT_run_state(), KOT_PRINT_PRINTED);
  // Sheets count from 0, so 5 pages end at 4, while the document's highest page number stays 5.
  EXPECT_EQ(printing->get_KOT_last_page(), 4);
  EXPECT_EQ(printing->KOT_last_output_path(), (root / "_job.pdf").string());  // kept inside the folder
  EXPECT_EQ(ZQP_pdf_file_page_count(printing->KOT_last_output_path()), 5);
  EXPECT_EQ(document->get_KOTN_highest_page_number(), 5u);

  info->set_KOT_variant(2);
  info->set_KOT_page_selection_mode(1);
  // Two columns and three rows make 6 sheets, numbered 0 to 5, so the last page becomes 5.
  info->set_KOT_tile_size({100, 50});
  info->set_KOT_tile_columns(2);
  info->set_KOT_tile_rows(3);
  printing->KOT_prepare_page_range();
  EXPECT_EQ(printing->get_KOT_last_page(), 5);
  // Sheet 0 is the top left tile. Its column is 0 % 2 = 0. Rows are stored from the bottom, so the
  // top one is 3 - 1 - 0 / 2 = 2, and with a tile height of 50 its rectangle starts at y = 2 * 50
  // = 100.
  ASSERT_TRUE(printing->KOT_prepare_print_page(0));
  EXPECT_EQ(printing->tile_column, 0u);
  EXPECT_EQ(printing->tile_row, 2u);
  EXPECT_EQ(printing->get_KOT_tile_rect().minimum.y, 100);
  // A sheet's record is told the tile it draws.
  ZQ_Ref<KOT_Image_Data> record((new KOT_Image_Data)->KOF_init());
  printing->page_record = record.get();
  // Sheet 5 is the bottom right tile: column 5 % 2 = 1 and row 3 - 1 - 5 / 2 = 0, with the
  // division rounding down.
  ASSERT_TRUE(printing->KOT_prepare_print_page(5));
  EXPECT_EQ(printing->tile_column, 1u);
  EXPECT_EQ(printing->tile_row, 0u);
  EXPECT_EQ(record->get_KOT_tile_index(), 5u);
  EXPECT_EQ(record->get_KOT_tile_column(), 1u);
  EXPECT_EQ(record->get_KOT_tile_row(), 0u);
  // The record is declared after the printing object and so is released before it. Clearing the
  // pointer keeps the printing object from holding a dead one.
  printing->page_record = nullptr;

  // Answers the next print dialog with 0, which counts as cancelled. The earlier job had no answer
  // queued and went through.
  ZQP_print_queue_answer(0);
  printing->KOT_print();
  EXPECT_EQ(printing->get_KOT_run_state(), KOT_PRINT_CANCELLED);
  EXPECT_EQ(last_alert(), "Print Configuration|Printing Cancelled.");

  // The configuration: without a printing object it says so; as the
  // delegate it reports the run (an unset variant as an unknown error).
  ZQ_Ref<KOT_Print_Configuration> configuration(static_cast<KOT_Print_Configuration *>((new KOT_Print_Configuration)->KOF_init()));
  // The document has no printing object yet, so this run can only end in the alert.
  configuration->KOT_perform_print_action_for_holder(document.get(), KOT_PRINT_ACTION_PRINT);
  EXPECT_EQ(last_alert(), "Print Configuration|The print helper is not assigned thus printing can not occur.");
  // Adds a reference for the document to keep, since the test's own ZQ_Ref will release one as
  // well.
  printing->KOF_retain();
  document->set_KOTN_printing(printing.get());  // the document.get()'s reference
  printing->set_KOT_delegate(configuration.get());
  // The same unset variant as at the start of the test. With the configuration as delegate it is
  // now reported as an unknown error and not with the first wording.
  info->set_KOT_variant(0);
  configuration->KOT_perform_print_action_for_holder(document.get(), KOT_PRINT_ACTION_PRINT);
  EXPECT_EQ(last_alert(), "Print Configuration|Unknown printer error.");
  // The printing object lets go of its delegate once the run has been reported, so a configuration
  // can be released after that.
  EXPECT_EQ(printing->get_KOT_delegate(), nullptr);
  // This folder is set on the class and is not among the things TearDown resets, so the test
  // clears it itself.
  KOT_Printing::set_KOT_output_folder(nullptr);
}

TEST_F(Document_Widgets, WidgetsLoadFromFlatFilesAndBooks) {
  ZQ_Ref<KOT_User_Facility> facility((new KOT_User_Facility)->KOT_init_with_kind(1));
  ZQ_Ref<KOT_Controls_Holder> holder((new KOT_Controls_Holder)->KOT_init_with_user_facility(facility.get()));

  // A flat file: the widget's archive, compressed.
  const std::string plain = (root / "plain").string();
  const std::string flat = (root / "flat.zqidefinition").string();
  {
    // The file is made in two steps: the widget is encoded uncompressed, then its bytes are read
    // back and written again through a file object set to compress.
    ZQ_Ref<ZQT_Doc_Widget> widget(new_widget());
    ZQ_Ref<KOF_String> plain_path(owned(plain));
    ASSERT_TRUE(KOT_encode_root_object_to_file(KOT_Binary_Dictionary_Coder::KOF_class_record(), widget.get(), plain_path.get(),
                                               nullptr, KOT_encoding_options_record_for(KOT_ENCODING_DOCUMENT)));
    ZQ_Ref<KOF_File> reader((new KOF_File)->KOF_init());
    reader->KOF_set_path_text(plain.c_str());
    reader->KOF_refresh_attributes();
    ZQ_Ref<KOF_String> bytes((new KOF_String)->KOF_init_with_capacity(16));
    reader->KOF_read_contents_into_string(bytes.get());
    ZQ_Ref<KOF_File> writer((new KOF_File)->KOF_init());
    writer->KOF_set_path_text(flat.c_str());
    writer->set_KOF_compressed(1);
    ASSERT_TRUE(writer->KOF_write_contents_from_string(bytes.get()));
  }
  ZQ_Ref<KOF_File> flat_file((new KOF_File)->KOF_init());
  flat_file->KOF_set_path_text(flat.c_str());
  // The loader is given a fresh file object on which compression was never switched on, although
  // the contents are compressed.
  ZQ_Ref<ZQ_Root> loaded(KOT_Document::KOTN_load_widget_from_file_holder_mode(flat_file.get(), holder.get(), 1));
  ASSERT_NE(dynamic_cast<ZQT_Doc_Widget *>(loaded.get()), nullptr);
  // The layer is checked for null first, because the next line reads a field of it.
  ASSERT_NE(page_layer_of(loaded.get()), nullptr);
  // The facility travels from the holder to the page layer of the loaded widget. Without that the
  // widget would be detached from the application's shared objects.
  EXPECT_EQ(page_layer_of(loaded.get())->facility, facility.get());

  // A flat file holding something other than a widget opens nothing.
  ZQ_Ref<KOF_File> not_widget((new KOF_File)->KOF_init());
  {
    // Encodes as a valid archive but is not a view. The refusal below is therefore about the kind
    // of object and not about damaged data.
    ZQ_Ref<ZQ_Root> other((new ZQT_Doc_Print_Info)->KOF_init());
    ZQ_Ref<KOF_String> other_path(owned((root / "other").string()));
    ASSERT_TRUE(KOT_encode_root_object_to_file(KOT_Binary_Dictionary_Coder::KOF_class_record(), other.get(), other_path.get(),
                                               nullptr, KOT_encoding_options_record_for(KOT_ENCODING_DOCUMENT)));
    ZQ_Ref<KOF_File> reader((new KOF_File)->KOF_init());
    reader->KOF_set_path_text((root / "other").c_str());
    reader->KOF_refresh_attributes();
    ZQ_Ref<KOF_String> bytes((new KOF_String)->KOF_init_with_capacity(16));
    reader->KOF_read_contents_into_string(bytes.get());
    not_widget->KOF_set_path_text((root / "other.flat").c_str());
    not_widget->set_KOF_compressed(1);
    ASSERT_TRUE(not_widget->KOF_write_contents_from_string(bytes.get()));
    // The same object is passed to the loader next, so the setting is put back to match the way
    // flat_file was handed over above.
    not_widget->set_KOF_compressed(0);
  }
  ZQ_Root *refused = nullptr;
  std::string printed =
      stderr_of([&] { refused = KOT_Document::KOTN_load_widget_from_file_holder_mode(not_widget.get(), holder.get(), 1); });
  EXPECT_EQ(refused, nullptr);
  // The message names the flat file itself, while the one for a missing book further down names
  // the definition file inside the book.
  EXPECT_NE(printed.find("Error opening flat document with path: " + (root / "other.flat").string() +
                         ", no action taken.\n"),
            std::string::npos)
      << printed;

  // A book: its page view, with the book's current page shown and the
  // widget made transparent when the background is not shown.
  const std::string book = (root / "widget.zqibook").string();
  {
    ZQ_Ref<ZQT_Doc_Widget_Document> document(new_document());
    // Page 2 is the current page when the book is written, so on loading it is a page other than
    // the background that gets shown.
    document->KOTN_show_page(2);
    document->KOTN_mark_changed();
    ZQ_Ref<KOF_String> target(owned(book));
    ASSERT_TRUE(document->KOTN_write_document_to(target.get()));
  }
  // Set before loading, because the widget is created during the call and its animation double
  // reads this value then. The animation step expected below depends on it.
  is_animating = 1;
  // Making and writing the book has filled the log. Only what the load itself sends should count.
  calls.clear();
  ZQ_Ref<KOF_File> book_file((new KOF_File)->KOF_init());
  book_file->KOF_set_path_text(book.c_str());
  ZQ_Ref<ZQ_Root> from_book(KOT_Document::KOTN_load_widget_from_file_holder_mode(book_file.get(), holder.get(), 0));
  ASSERT_NE(dynamic_cast<ZQT_Doc_Widget *>(from_book.get()), nullptr);
  EXPECT_EQ(page_layer_of(from_book.get())->facility, facility.get());
  EXPECT_TRUE(was_sent("display:opaque 0"));
  EXPECT_TRUE(was_sent("animation:step"));

  // Nothing there.
  ZQ_Ref<KOF_File> missing((new KOF_File)->KOF_init());
  missing->KOF_set_path_text((root / "missing.zqibook").c_str());
  ZQ_Root *none = nullptr;
  printed = stderr_of([&] { none = KOT_Document::KOTN_load_widget_from_file_holder_mode(missing.get(), holder.get(), 1); });
  EXPECT_EQ(none, nullptr);
  // The path in the message is the book's path plus the name of its definition file, so the text
  // shows which file was looked for.
  EXPECT_NE(printed.find("Error opening document with path: " + (root / "missing.zqibook").string() +
                         "/document.zqidefinition, no action taken.\n"),
            std::string::npos)
      << printed;
}

TEST_F(Document_Widgets, ClosingTheWindowOrMiniaturizingShowsTheCompanionInTheSharedInspector) {
  ZQ_Ref<KOT_User_Facility> facility((new KOT_User_Facility)->KOT_init_with_kind(1));
  // Two instances of one class take different parts: this one is the object to be shown, the
  // delegate below supplies the inspector to show it in.
  auto *companion = static_cast<ZQT_Doc_Companion *>((new ZQT_Doc_Companion)->KOF_init());
  facility->application_companion = companion;  // the facility releases it
  auto *delegate = static_cast<ZQT_Doc_Companion *>((new ZQT_Doc_Companion)->KOF_init());
  ZQ_Ref<ZQ_Root> inspector((new ZQ_Root)->KOF_init());
  delegate->shared_inspector = inspector.get();
  facility->set_KOT_application_delegate(delegate);  // the facility releases it
  ZQ_Ref<ZQT_Doc_Widget_Document> document(new_document());
  document->user_facility = facility.get();

  document->KOTN_window_will_close(nullptr);
  document->KOTN_window_did_miniaturize(nullptr);
  // One entry for each of the two notifications, both with the delegate's inspector.
  EXPECT_EQ(companion->shown_in, (std::vector<ZQ_Root *>{inspector.get(), inspector.get()}));

  // A document with its own inspector leaves the shared one alone; so does
  // an application that has not made it.
  ZQ_Ref<ZQ_Root> own((new ZQ_Root)->KOF_init());
  document->set_KOTN_inspector_controller_field(own.get());
  document->KOTN_window_will_close(nullptr);
  // Taking the document's own inspector away again leaves the missing shared inspector as the only
  // reason for the next close to show nothing.
  document->set_KOTN_inspector_controller_field(nullptr);
  delegate->shared_inspector = nullptr;
  document->KOTN_window_will_close(nullptr);
  EXPECT_EQ(companion->shown_in.size(), 2u);
  // Cleared before the document is released at the end of the test, so its teardown runs without
  // the facility.
  document->user_facility = nullptr;
}

// In full screen the mouse zones lie in the window's content view, whatever
// frame the book stored: (350, 250) is the next-page zone of the stored
// 400 x 400 frame but no zone of the 800 x 600 content view.
TEST_F(Document_Widgets, FullScreenMouseZonesFollowTheWindowsContentView) {
  KOT_Full_Screen_Controller::set_KOT_implementation_class(ZQT_Doc_Full_Screen::KOF_class_record());
  ZQ_Ref<ZQT_Doc_Widget_Document> document(new_document());
  // Turned on in the double, so the mouse zones apply although no window has gone through a real
  // switch.
  static_cast<ZQT_Doc_Full_Screen *>(document->get_KOTN_full_screen_controller())->in_full_screen = 1;
  document->window_frame = KOT_Rectangle{{0, 0}, {400, 400}};
  KOT_Document_Edit_Object *edit = document->get_KOT_edit_part();
  // Sends one mouse-up at the given point and returns two answers: whether the edit object took
  // it, and whether the record was marked as handled. The mark is read after the call, since the
  // call is what sets it.
  auto mouse_up_at = [&](double x, double y) {
    ZQ_Ref<KOT_Event_Record> record(
        (new KOT_Event_Record)
            ->KOT_init_with_type_modifier_flags_character_character_ignoring_modifiers_is_repeat_key_code(2, 0, 0, 0, 0, 0));
    record->location = KOT_Point{x, y};
    const uint8_t taken = edit->KOT_window_mouse_up_using_record(record.get());
    return std::make_pair(taken, record->is_handled);
  };
  // Without a window there is no content view and no zone.
  document->set_KOTN_highest_page_number(5);
  // Page 3 of 5 has a page on both sides, so a step in either direction can be seen.
  document->KOTN_show_page(3);
  EXPECT_EQ(mouse_up_at(50, 350).first, 0);

  // The corners (300, 300) and (1100, 900) give a size of 800 x 600. The lower corner is away from
  // the origin, and the points below are still measured within the window, not on the screen.
  auto *window = (new KOI_Window)
                     ->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(
                         KOT_Rectangle{{300, 300}, {1100, 900}}, 0, 2, 0);
  document->set_KOTN_window(window);  // the document closes it at the end
  // The page column shows which zone was hit: 2 and 4 are the neighbours of page 3. Leaving full
  // screen is taken and handled but keeps page 3, and outside the zones neither flag is set.
  struct Case {
    double x, y;
    uint8_t taken, handled;
    uint32_t page;
  } cases[] = {
      {50, 550, 1, 1, 2},   // previous page
      {700, 500, 1, 1, 4},  // next page
      {400, 50, 1, 1, 3},   // leave full screen
      {350, 250, 0, 0, 3},  // no zone
  };
  for (const Case &c : cases) {
    // Goes back to page 3 each time, because the rows for the previous and next page move away
    // from it.
    document->KOTN_show_page(3);
    auto [taken, handled] = mouse_up_at(c.x, c.y);
    EXPECT_EQ(taken, c.taken) << c.x << "," << c.y;
    EXPECT_EQ(handled, c.handled) << c.x << "," << c.y;
    EXPECT_EQ(document->KOTN_current_page_number(), c.page) << c.x << "," << c.y;
  }
}

// A mouse-up in the leave-full-screen zone toggles full screen only for a
// window made with the full-screen style bit: the window leaves full
// screen and its delegate, the document, ends its full-screen period.
TEST_F(Document_Widgets, LeaveZoneTogglesFullScreenForAFullScreenStyleWindow) {
  KOT_Full_Screen_Controller::set_KOT_implementation_class(ZQT_Doc_Full_Screen::KOF_class_record());
  // The bit looked at is 0x4000. 0x400F & 0x4000 is not zero, so that window leaves; 0x000F &
  // 0x4000 is 0, so it stays even though other style bits are set.
  struct Row {
    uint32_t style;
    bool leaves;
  } rows[] = {{0x4000, true}, {0x400F, true}, {0x000F, false}, {0, false}};
  for (const Row &row : rows) {
    ZQ_Ref<ZQT_Doc_Widget_Document> document(new_document());
    auto *controller = static_cast<ZQT_Doc_Full_Screen *>(document->get_KOTN_full_screen_controller());
    // On in each row, so the rows with false show a session that survives the click.
    controller->in_full_screen = 1;
    auto *window = (new KOI_Window)
                       ->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(
                           KOT_Rectangle{{300, 300}, {1100, 900}}, row.style, 2, 0);
    // The window's own state follows the style bit, so only a window with full-screen style starts
    // out in full screen.
    window->set_KOI_is_full_screen(row.style & 0x4000 ? 1 : 0);
    // Needed for the last link of the chain: the window tells its delegate that it is leaving, and
    // the document then ends the controller's session.
    window->set_KOI_delegate(document.get());
    document->set_KOTN_window(window);  // the document closes it at the end
    ZQ_Ref<KOT_Event_Record> record(
        (new KOT_Event_Record)
            ->KOT_init_with_type_modifier_flags_character_character_ignoring_modifiers_is_repeat_key_code(2, 0, 0, 0, 0, 0));
    record->location = KOT_Point{400, 50};
    // The zone takes the click in each row. The style decides only whether anything is toggled.
    EXPECT_EQ(document->get_KOT_edit_part()->KOT_window_mouse_up_using_record(record.get()), 1) << row.style;
    EXPECT_EQ(record->is_handled, 1) << row.style;
    EXPECT_EQ(controller->in_full_screen, row.leaves ? 0 : 1) << row.style;
    // Expected to be 0 throughout: a window with the style bit has just left full screen, and the
    // others were never in it.
    EXPECT_EQ(window->get_KOI_is_full_screen(), 0) << row.style;
  }
}

TEST_F(Document_Widgets, TeardownClosesPanelsStopsAnimationAndReleasesTheWidget) {
  // A plain pointer, because releasing the document is the step being tested and has to happen at
  // a chosen moment.
  ZQT_Doc_Widget_Document *document = new_document();
  auto *attachments = static_cast<ZQT_Doc_Panels *>((new ZQT_Doc_Panels)->KOF_init())->named("list");
  document->set_KOT_attachment_list(attachments);
  document->window_type = KOT_WINDOW_TYPE_BOOK;
  document->KOTN_show_page(1);
  calls.clear();
  // Drops the test's only reference, so the teardown runs inside this call. Neither the document
  // nor the attachment list may be used after it.
  document->KOF_release();
  // The log lives outside the document and can still be read. The whole list is compared, so the
  // order counts: panels close first, the animation stops without a refresh, and the page objects
  // are dropped last.
  EXPECT_EQ(calls, (std::vector<std::string>{"list:close", "animation:stop 0", "page:switch_mode 2",
                                             "page:drop_page_objects"}));
}

}  // namespace
