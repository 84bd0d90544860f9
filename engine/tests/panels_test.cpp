// The panel machinery: the template outlet binder and its default control
// behaviour, the public graphic document and container view, the
// inspector background and the engine's selector panels.
#include "engine/hk_library.h"
#include "engine/canvas/hk_layer_content_index.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/documents/hk_document_window_layout.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/documents/hk_engine_preferences.h"
#include "engine/documents/hk_user_facilities.h"
#include "engine/panels/hk_engine_selector_panels.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/panels/hk_template_outlet_binder.h"
#include "engine/panels/hkf_menu_selector_items.h"
#include "foundation/collections/kof_widestring.h"
#include "toolkit/kit/koi_window.h"
#include "engine/panels/hkf_selector_inspector_background.h"
#include "engine/panels/zqpublic_graphic_document.h"
#include "engine/kinds/hk_path.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/render/hk_drawing_context.h"
#include "foundation/collections/kof_double_array.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_event_record.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/files/kof_file.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/online/kot_application_companion.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/model/view/kot_widget_host_view.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/public/zqpublic_graphic.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_pointer_array.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace panels_test {

// The owner of a panel's outlets and the receiver of its actions.
class ZQT_Panel_Owner : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Panel_Owner)
 public:
  // The outlets are plain pointers whose addresses the fixture hands to the binder, which writes
  // the connected public object into them. They start null, so a test can tell an outlet that was
  // never connected.
  ZQ_Root *title_label = nullptr;
  ZQ_Root *enter_button = nullptr;
  // Senders are appended in call order and repeats are kept, so a test can see both who sent an
  // action and how often it was sent.
  std::vector<ZQ_Root *> senders;
  void chosen(ZQ_Root *sender) { senders.push_back(sender); }
};
// The fixture asks for the action by the name ZQT_chosen:, and this table ties that name to the
// member function. Renaming one without the other would leave the registered action with no method
// behind it.
const ZQ_Method_Entry k_panel_owner_methods[] = {
    ZQ_METHOD("ZQT_chosen:", &ZQT_Panel_Owner::chosen),
};
ZQ_DEFINE_CLASS(ZQT_Panel_Owner, ZQ_Root, k_panel_owner_methods, {})

// A layer with named template graphics, each with a plain public object.
struct Template_Page {
  // Declared first, so it is constructed before the layer and destroyed after it, and covers the
  // whole life of the page.
  Console_Reports quiet;
  ZQ_Ref<HK_Layer> layer;
  std::vector<KOT_Graphic_Master *> graphics;
  Template_Page() {
    HK_initialize_library(1, uint32_t(KOT_run_mode()));
    KOT_set_run_mode(1);
    HK_Layer::HK_class_information();
    layer.reset(zqt_new_layer());
    // Set again after the library, the layer class and the layer have been set up, so the test
    // body starts in run mode 1 whatever the calls in between left behind.
    KOT_set_run_mode(1);
  }
  // The page keeps the graphics it made (the layer's list does not own them).
  ~Template_Page() {
    // The destructor's body runs before the members are destroyed, so the graphics are released
    // while their parent layer still exists.
    for (KOT_Graphic_Master *g : graphics) g->KOF_release();
  }
  // Makes a rectangle under the layer, gives its script part a public object, appends it to the
  // layer's list and records it for release. The layer's list thus has the order of the calls,
  // which the page-wide connection walks. The caller gets a pointer that it must not release.
  KOT_Graphic_Master *add() {
    KOT_Graphic_Master *g = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(layer.get());
    auto *p = (new ZQPUBLIC_Graphic)->init_HK_with_master(g);
    g->get_KOT_script_part()->set_KOT_public_object(p);
    // The lookup can answer null, and then the graphic is left out of a list but still recorded
    // below for release.
    if (HK_Graphic_List *list = HK_graphic_list_of(layer->get_HK_draw_part())) list->HK_add_graphic(g);
    graphics.push_back(g);
    return g;
  }
  // Goes through the script part to the object that add() stored there. It answers null if the
  // script part holds something of another class.
  static ZQPUBLIC_Graphic *public_of(KOT_Graphic_Master *g) {
    return dynamic_cast<ZQPUBLIC_Graphic *>(g->get_KOT_script_part()->get_KOT_public_object());
  }
};

// Gives each test an empty page and a binder that already knows an outlet without an action, an
// outlet with one, and a collection. Members are built in declaration order, so the owner must
// stay above the binder that is initialised with it.
struct Binder_Fixture : ::testing::Test {
  Template_Page page;
  ZQ_Ref<ZQT_Panel_Owner> owner{static_cast<ZQT_Panel_Owner *>((new ZQT_Panel_Owner)->KOF_init())};
  // The number 0x65 ends up in the registration name. The suffix is null and adds nothing to it.
  ZQ_Ref<HK_Template_Outlet_Binder> binder{
      (new HK_Template_Outlet_Binder)->KOI_init_with_owner_suffix_number(owner.get(), nullptr, 0x65)};
  ZQ_Ref<KOF_Object_Array> items{(new KOF_Object_Array)->KOF_init_with_capacity(8)};
  void SetUp() override {
    items->set_KOF_ownership_mode(0);
    // The length is passed by hand next to the name, 11 characters for title_label and 12 for
    // enter_button, so a changed name needs its number changed too. The null action is what makes
    // this outlet a passive one.
    binder->KOI_register_component_length_outlet_action("title_label", 11, &owner->title_label, nullptr);
    // The last argument, 7, comes back as the tag of the behaviour that the binder makes for this
    // outlet.
    binder->KOI_register_component_length_outlet_action_kind("enter_button", 12, &owner->enter_button,
                                                             KOF_selector_from_name("ZQT_chosen:"), 7);
    // A collector is given an array in place of one pointer's address, and no tag of its own, so
    // its graphics take the tag of the call that connects them.
    binder->KOI_register_component_length_collector_action("item_button", 11, items.get(),
                                                           KOF_selector_from_name("ZQT_chosen:"));
    // Runs after the last registration. Sorting can move the entries, so a test looks up a
    // position by name instead of relying on the order above.
    binder->KOI_sort_components();
  }
  // Answers an owning reference. Used as name("x").get() inside a call, the temporary lives until
  // the full expression ends, so the string outlasts the call that receives it.
  static ZQ_Ref<KOF_String> name(const char *text) { return ZQ_Ref<KOF_String>(KOF_new_string(text)); }
};

TEST_F(Binder_Fixture, RegistrationNameCarriesTheNumberInHexadecimal) {
  // The number 0x65 is 101 in decimal, so a decimal rendering would end in 101 instead of 65.
  EXPECT_STREQ(KOF_text(binder->get_KOT_registry_name()).c_str(), "ZQT_Panel_Owner65");
}

// Both connecting forms are tried with a name outside the registrations. The graphic keeps
// processing hits, which gives the baseline for the outlet without an action, where the same flag
// turns to 0.
TEST_F(Binder_Fixture, AnUnregisteredNameChangesNothing) {
  KOT_Graphic_Master *g = page.add();
  binder->KOI_connect_widget_named_tag(g, name("nobody").get(), 3);
  binder->KOI_connect_control_widget_named_tag(g, name("nobody").get(), 3);
  EXPECT_EQ(owner->title_label, nullptr);
  EXPECT_EQ(items->length, 0u);
  EXPECT_EQ(Template_Page::public_of(g)->get_HK_control_behavior(), nullptr);
  EXPECT_EQ(Template_Page::public_of(g)->getDoesProcessHit(), 1);
}

TEST_F(Binder_Fixture, AnOutletWithoutActionIgnoresHits) {
  KOT_Graphic_Master *g = page.add();
  binder->KOI_connect_widget_named_tag(g, name("title_label").get(), 3);
  EXPECT_EQ(owner->title_label, Template_Page::public_of(g));
  // With no action to send, connecting switches hit processing off and makes no behaviour. The tag
  // 3 of the call has nowhere to go.
  EXPECT_EQ(Template_Page::public_of(g)->getDoesProcessHit(), 0);
  EXPECT_EQ(Template_Page::public_of(g)->get_HK_control_behavior(), nullptr);
  // The position comes from the name, since sorting may have moved the entry, and is cast because
  // the state query takes an unsigned index.
  EXPECT_EQ(binder->KOT_state_of_component_at(static_cast<uint32_t>(binder->HK_index_of_name(name("title_label").get()))),
            static_cast<uint32_t>(KOT_COMPONENT_CONNECTED));
}

// The call passes tag 3 while the registration holds 7, and the new behaviour must report 7: a
// registered tag wins over the one that comes with the graphic.
TEST_F(Binder_Fixture, AnOutletWithActionGetsADefaultBehaviourWithTheRegisteredTag) {
  KOT_Graphic_Master *g = page.add();
  binder->KOI_connect_widget_named_tag(g, name("enter_button").get(), 3);
  auto *b = dynamic_cast<HK_Default_Control_Behavior *>(Template_Page::public_of(g)->get_HK_control_behavior());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->get_HK_target(), owner.get());
  EXPECT_EQ(b->get_HK_tag(), 7u);
  EXPECT_EQ(Template_Page::public_of(g)->getDoesProcessHit(), 1);
  // A click (press, then release) sends the action with the public object.
  b->HK_mouse_down(nullptr);
  // The action goes out at the release, not at the press, and needs a press before it. The press
  // is used up here, which is why the next release finds nothing to send.
  b->HK_mouse_up(nullptr);
  // A fatal check, because the next line reads the first element, which would not exist if nothing
  // had been sent.
  ASSERT_EQ(owner->senders.size(), 1u);
  EXPECT_EQ(owner->senders[0], Template_Page::public_of(g));
  // A release without a press sends nothing.
  b->HK_mouse_up(nullptr);
  EXPECT_EQ(owner->senders.size(), 1u);
}

TEST_F(Binder_Fixture, ACollectionTakesItsGraphicsInLoadingOrderWithTheTemplateTags) {
  KOT_Graphic_Master *a = page.add(), *b = page.add(), *c = page.add();
  // The same name may connect repeatedly for a collection: each call appends one more graphic
  // instead of replacing the last. The tags 0, 1 and 2 stand for those a template gives its items.
  binder->KOI_connect_widget_named_tag(a, name("item_button").get(), 0);
  binder->KOI_connect_widget_named_tag(b, name("item_button").get(), 1);
  binder->KOI_connect_widget_named_tag(c, name("item_button").get(), 2);
  ASSERT_EQ(items->length, 3u);
  EXPECT_EQ(items->elements[0], Template_Page::public_of(a));
  EXPECT_EQ(items->elements[1], Template_Page::public_of(b));
  EXPECT_EQ(items->elements[2], Template_Page::public_of(c));
  auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(Template_Page::public_of(c)->get_HK_control_behavior());
  ASSERT_NE(behaviour, nullptr);
  // The registration carries no tag, so the third graphic keeps the 2 of its own call, unlike an
  // outlet registered with a tag.
  EXPECT_EQ(behaviour->get_HK_tag(), 2u);
}

// The control form configures a behaviour that is already there and does not create one. With none
// present it still fills the outlet and the collection, leaves the behaviour null and keeps hit
// processing on.
TEST_F(Binder_Fixture, AControlFormWithoutBehaviourIsTolerated) {
  KOT_Graphic_Master *g = page.add(), *h = page.add();
  binder->KOI_connect_control_widget_named_tag(g, name("enter_button").get(), 4);
  binder->KOI_connect_control_widget_named_tag(h, name("item_button").get(), 4);
  EXPECT_EQ(owner->enter_button, Template_Page::public_of(g));
  EXPECT_EQ(items->length, 1u);
  EXPECT_EQ(Template_Page::public_of(g)->get_HK_control_behavior(), nullptr);
  EXPECT_EQ(Template_Page::public_of(g)->getDoesProcessHit(), 1);
}

// Connects a whole page in one call. The name is read from each graphic's edit part and the tag
// from its script part's recursion count, so the 3 set on the item arrives as its behaviour's tag.
TEST_F(Binder_Fixture, ALoadedPageConnectsItsNamedGraphics) {
  KOT_Graphic_Master *title = page.add(), *plain = page.add(), *item = page.add();
  ASSERT_NE(title->get_KOT_edit_part(), nullptr);
  title->get_KOT_edit_part()->KOT_set_registration_name_controller_name(name("title_label").get(), nullptr);
  item->get_KOT_edit_part()->KOT_set_registration_name_controller_name(name("item_button").get(), nullptr);
  item->get_KOT_script_part()->set_KOT_recursion_count(3);
  binder->HK_connect_named_graphics_of(page.layer.get());
  EXPECT_EQ(owner->title_label, Template_Page::public_of(title));
  ASSERT_EQ(items->length, 1u);
  EXPECT_EQ(items->elements[0], Template_Page::public_of(item));
  EXPECT_EQ(dynamic_cast<HK_Control_Qualifier *>(Template_Page::public_of(item)->get_HK_control_behavior())->get_HK_tag(),
            3u);
  // The graphic without a name is passed over. Had it been taken for an outlet without an action,
  // this flag would be 0.
  EXPECT_EQ(Template_Page::public_of(plain)->getDoesProcessHit(), 1);
}

TEST_F(Binder_Fixture, AControlFormGivesTheCallsTagToAnExistingBehaviour) {
  KOT_Graphic_Master *g = page.add();
  // The behaviour is attached before connecting, so the control form has something to configure.
  // It gets the tag of the call, 9, and the binder's owner as its target.
  ZQ_Ref<HK_Control_Qualifier> behaviour(
      (new HK_Control_Qualifier)->HK_init_with_public_graphic(Template_Page::public_of(g)));
  Template_Page::public_of(g)->set_HK_control_behavior(behaviour.get());
  binder->KOI_connect_control_widget_named_tag(g, name("item_button").get(), 9);
  EXPECT_EQ(behaviour->get_HK_tag(), 9u);
  EXPECT_EQ(behaviour->get_HK_target(), owner.get());
  // The registration's own state survives configuring: a later rebinding
  // (a menu's item buttons) still finds the name.
  binder->KOT_configure_controls();
  // The tag must move from 9 to 2 on the same behaviour object, which shows that the name is still
  // found after the controls were configured.
  binder->KOI_connect_control_widget_named_tag(g, name("item_button").get(), 2);
  EXPECT_EQ(behaviour->get_HK_tag(), 2u);
}

// ---- The public graphic document and container view ----

// Encoding options that record what is exported instead of passing it on.
class ZQT_Recording_Options : public KOT_Encoding_Options {
  ZQ_DECLARE_CLASS(ZQT_Recording_Options)
 public:
  std::vector<uint32_t> counts;
  // These pointers are kept without a reference and are compared for identity, not followed.
  std::vector<ZQ_Root *> documents;
  // Stands in for the real export: it notes the number of graphics and the document, then answers
  // 1 so the caller sees a success.
  uint8_t KOT_export_graphics_document(ZQ_Root *graphics, ZQ_Root *document) override {
    auto *list = dynamic_cast<HK_Graphic_List *>(graphics);
    counts.push_back(list ? list->get_HK_graphic_count() : 0xFFFFFFFFu);
    documents.push_back(document);
    return 1;
  }
};
ZQ_DEFINE_CLASS(ZQT_Recording_Options, KOT_Encoding_Options, {}, {})

struct Public_Documents : ::testing::Test {
  ZQ_Temporary_Folder folder{"public_documents"};
  std::string book, second;
  int32_t saved_mode = KOT_run_mode();
  // Noted as a yes or no, since TearDown has to remove the shared facility when it came into being
  // during the test and must leave an earlier one alone.
  bool had_shared_facility = KOT_User_Facility::get_KOT_shared_user_facility() != nullptr;
  void SetUp() override {
    // The layer class is first asked for in mode 0 and the mode goes to 1 afterwards, so the class
    // set-up happens under mode 0 if it has not already been done.
    KOT_set_run_mode(0);
    HK_Layer::HK_class_information();
    KOT_set_run_mode(1);
    // The folder has to exist before it is named as the place for document backstores, and that
    // has to happen before a document is opened.
    std::filesystem::create_directories(folder.file("backstore"));
    ZQ_Ref<KOF_String> backstore(KOF_new_string(folder.file("backstore")));
    KOT_Document::set_KOTN_default_backstore_directory(backstore.get());
    book = folder.file("Sample.zqibook");
    second = folder.file("Second.zqibook");
    for (const std::string *path : {&book, &second}) {
      ZQ_Ref<KOF_String> text(KOF_new_string(*path));
      // The block returns nothing, as ASSERT_EQ requires of the function it stands in. Its console
      // output is captured so that writing the book does not clutter the test log.
      stderr_of([&] { ASSERT_EQ(HK_write_sample_book(text.get()), 1); });
    }
  }
  void TearDown() override {
    // Panel documents make the shared facility; later tests make their own.
    if (!had_shared_facility)
      if (KOT_User_Facility *shared = KOT_User_Facility::get_KOT_shared_user_facility()) {
        // The pointer was fetched first because the facility can no longer be looked up once the
        // class forgets it. Only then is the reference given up, so the class is not left pointing
        // at a released object.
        KOT_User_Facility::KOT_shared_user_facility_of_class_kind(nullptr, KOT_FACILITY_FORGET_SHARED);
        shared->KOF_release();
      }
    Backstore_Folder::set("");
    KOT_set_run_mode(saved_mode);
  }
  // Console output of a block, both streams.
  template <typename F>
  static std::string said(F block) {
    std::string err;
    // The stderr capture runs inside the stdout capture, so one run of the block yields both
    // texts. They are joined stdout first, whatever order the block wrote them in.
    const std::string out = stdout_of([&] { err = stderr_of(block); });
    return out + err;
  }
};

// The view is checked on its own and then through the document behind it: a panel page has
// document type 6, no window, and a page layer that takes events of every mode but does not use
// event qualifiers.
TEST_F(Public_Documents, ViewForDocumentPathGivesAPanelPageViewWithoutWindow) {
  ZQ_Ref<ZQPUBLIC_GraphicDocument> document(
      static_cast<ZQPUBLIC_GraphicDocument *>((new ZQPUBLIC_GraphicDocument)->KOTN_init_with_user_facility(nullptr)));
  ZQ_Ref<KOF_String> path(KOF_new_string(book));
  // Declared outside the block because the block's console output, not its result, is what the
  // capturing helper returns.
  ZQ_Root *view = nullptr;
  said([&] { view = document->viewForDocumentPath(path.get()); });
  ASSERT_NE(dynamic_cast<HKFN_NSView *>(view), nullptr);
  HK_Graphic_Document *graphic = document->get_HK_graphic_document();
  ASSERT_NE(graphic, nullptr);
  EXPECT_EQ(graphic->get_KOTN_document_type(), 6u);
  EXPECT_EQ(graphic->get_KOTN_window(), nullptr);
  auto *master = static_cast<KOT_View_Master *>(graphic->get_KOT_page_widget());
  EXPECT_EQ(master->get_KOT_page_layer()->get_KOT_event_mode(), static_cast<uint32_t>(KOT_EVENT_MODE_ALL));
  EXPECT_EQ(master->get_KOT_page_layer()->get_KOT_does_use_event_qualifiers(), 0);
}

TEST_F(Public_Documents, OptionOneUsesEventQualifiersAndTheControllerIsKept) {
  ZQ_Ref<ZQPUBLIC_GraphicDocument> document(
      static_cast<ZQPUBLIC_GraphicDocument *>((new ZQPUBLIC_GraphicDocument)->KOTN_init_with_user_facility(nullptr)));
  ZQ_Ref<KOF_String> path(KOF_new_string(book));
  ZQ_Ref<ZQ_Root> controller((new ZQ_Root)->KOF_init());
  // Calls the longer loading form directly. Type 6 is the one viewForDocumentPath gives, so the
  // option 1 is what turns the event qualifiers on, against 0 in the test above.
  said([&] { document->KOTN_load_from_data_controller_type_option(path.get(), controller.get(), 6, 1); });
  auto *master = static_cast<KOT_View_Master *>(document->get_HK_graphic_document()->get_KOT_page_widget());
  EXPECT_EQ(master->get_KOT_page_layer()->get_KOT_does_use_event_qualifiers(), 1);
  // The controller is a bare root object: the page layer has to hold this very object, and nothing
  // is asked of it here.
  EXPECT_EQ(master->get_KOT_page_layer()->get_KOT_controller(), controller.get());
}

TEST_F(Public_Documents, AMissingPathAnswersNoneSilentlyAndAnUnreadableBookNamesItsDefinitionFile) {
  ZQ_Ref<ZQPUBLIC_GraphicDocument> document(
      static_cast<ZQPUBLIC_GraphicDocument *>((new ZQPUBLIC_GraphicDocument)->KOTN_init_with_user_facility(nullptr)));
  ZQ_Ref<KOF_String> missing(KOF_new_string(folder.file("Nothing.zqibook")));
  // A value that is not null and is never followed. If the call left the variable untouched, the
  // null check would fail, so a null afterwards proves that null was really answered.
  ZQ_Root *view = reinterpret_cast<ZQ_Root *>(1);
  EXPECT_EQ(said([&] { view = document->viewForDocumentPath(missing.get()); }), "");
  EXPECT_EQ(view, nullptr);
  // A folder that is no book.
  const std::string broken = folder.file("Broken.zqibook");
  std::filesystem::create_directories(broken);
  // The folder exists and has a format file, so loading gets past the missing path case and fails
  // on the content, which is the case that reports.
  std::ofstream(broken + "/format") << "not a book";
  ZQ_Ref<KOF_String> path(KOF_new_string(broken));
  const std::string text = said([&] { view = document->viewForDocumentPath(path.get()); });
  EXPECT_EQ(view, nullptr);
  // The folder's path has to appear in the report. The whole text is printed on failure, because
  // this is a search and not an exact comparison.
  EXPECT_NE(text.find("Loading document from path: " + broken), std::string::npos) << text;
  // A failed load leaves no half-opened document behind in the public one.
  EXPECT_EQ(document->get_KOTN_document(), nullptr);
}

TEST_F(Public_Documents, ASecondBookReplacesTheFirst) {
  ZQ_Ref<ZQPUBLIC_GraphicDocument> document(
      static_cast<ZQPUBLIC_GraphicDocument *>((new ZQPUBLIC_GraphicDocument)->KOTN_init_with_user_facility(nullptr)));
  ZQ_Ref<KOF_String> a(KOF_new_string(book)), b(KOF_new_string(second));
  said([&] { document->viewForDocumentPath(a.get()); });
  // Takes a reference of its own, which brings the count to 2: one here, one in the public
  // document. It also keeps the first document alive, so that the second cannot be given the same
  // address and defeat the comparison below.
  ZQ_Ref<ZQ_Root> first(ZQ_Ref<ZQ_Root>::retaining(document->get_KOTN_document()));
  EXPECT_EQ(first->get_KOF_retain_count(), 2u);
  said([&] { document->viewForDocumentPath(b.get()); });
  // Both checks are needed: a null would also differ from the first document.
  EXPECT_NE(document->get_KOTN_document(), nullptr);
  EXPECT_NE(document->get_KOTN_document(), first.get());
  // The public document gave up its reference to the first.
  EXPECT_EQ(first->get_KOF_retain_count(), 1u);
}

TEST_F(Public_Documents, ContainerViewLoadsAnAuxiliaryContainerDocumentSizedToItself) {
  // A rectangle is given by its minimum and maximum corners, so this frame is 200 wide and 150
  // high. That is roomy enough for the page to take the container's size and not the other way
  // round.
  ZQ_Ref<ZQPUBLIC_GraphicContainerView> container(static_cast<ZQPUBLIC_GraphicContainerView *>(
      (new ZQPUBLIC_GraphicContainerView)->KOI_init_with_frame(KOT_Rectangle{{0, 0}, {200, 150}})));
  ZQ_Ref<KOF_String> a(KOF_new_string(book)), b(KOF_new_string(second));
  said([&] { container->KOTN_load_contents_from_path(a.get()); });
  HK_Graphic_Document *graphic = container->get_HK_graphic_document();
  ASSERT_NE(graphic, nullptr);
  // A container asks for document type 8 and marks it auxiliary, where the public document gives
  // type 6.
  EXPECT_EQ(graphic->get_KOTN_document_type(), 8u);
  EXPECT_EQ(graphic->get_KOTN_is_auxiliary(), 1);
  // A fatal check, because the host view is read from the first element next.
  ASSERT_EQ(container->KOI_subviews_count(), 1u);
  auto *host = static_cast<KOI_View *>(container->get_KOI_subviews()->elements[0]);
  EXPECT_DOUBLE_EQ(host->get_KOI_frame().maximum.x, 200);
  EXPECT_DOUBLE_EQ(host->get_KOI_frame().maximum.y, 150);
  // A second book replaces the first document and its view.
  ZQ_Ref<ZQ_Root> first(ZQ_Ref<ZQ_Root>::retaining(graphic));
  said([&] { container->KOTN_load_contents_from_path(b.get()); });
  EXPECT_NE(container->get_HK_graphic_document(), graphic);
  // One is the reference held here, so the container has let go of the first document altogether.
  // Holding it also keeps the address comparison above meaningful.
  EXPECT_EQ(first->get_KOF_retain_count(), 1u);
  // The count stays at 1 because the first book's view is taken out when the second one's is
  // added.
  EXPECT_EQ(container->KOI_subviews_count(), 1u);
}

TEST_F(Public_Documents, ANarrowContainerTakesThePageSize) {
  // The corners (10, 10) and (11, 11) make a frame of 1 by 1, and this time the container grows to
  // the page.
  ZQ_Ref<ZQPUBLIC_GraphicContainerView> container(static_cast<ZQPUBLIC_GraphicContainerView *>(
      (new ZQPUBLIC_GraphicContainerView)->KOI_init_with_frame(KOT_Rectangle{{10, 10}, {11, 11}})));
  ZQ_Ref<KOF_String> a(KOF_new_string(book));
  said([&] { container->KOTN_load_contents_from_path(a.get()); });
  // The frame does not start at zero, so the size is the difference of the corners and the maximum
  // alone would be 10 too large.
  EXPECT_DOUBLE_EQ(container->get_KOI_frame().maximum.x - container->get_KOI_frame().minimum.x, HK_SAMPLE_PAGE_WIDTH);
  EXPECT_DOUBLE_EQ(container->get_KOI_frame().maximum.y - container->get_KOI_frame().minimum.y, HK_SAMPLE_PAGE_HEIGHT);
  ZQ_Ref<KOF_String> missing(KOF_new_string(folder.file("Nothing.zqibook")));
  // Unlike the public document, which stays silent for a missing path, the container prints one
  // line before it finds nothing. The match is exact, so a further line of output would fail here.
  EXPECT_EQ(said([&] { container->KOTN_load_contents_from_path(missing.get()); }),
            "Loading container contents from path: " + folder.file("Nothing.zqibook") + "\n");
  // The sample book was loaded a moment ago, so null shows that a failed load clears the earlier
  // document too.
  EXPECT_EQ(container->get_KOTN_document(), nullptr);
}

TEST_F(Public_Documents, ExportHandsEveryLeafGraphicToTheEncodingOptions) {
  ZQ_Ref<ZQPUBLIC_GraphicDocument> document(
      static_cast<ZQPUBLIC_GraphicDocument *>((new ZQPUBLIC_GraphicDocument)->KOTN_init_with_user_facility(nullptr)));
  ZQ_Ref<KOF_String> a(KOF_new_string(book));
  said([&] { document->viewForDocumentPath(a.get()); });
  // Fetched after loading, because opening the panel document is what makes the shared facility if
  // there was none.
  KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility();
  ASSERT_NE(facility, nullptr);
  ZQ_Ref<ZQT_Recording_Options> recorder(static_cast<ZQT_Recording_Options *>((new ZQT_Recording_Options)->KOF_init()));
  // The facility's encoding options are swapped for the recorder around the export. They are put
  // back before the fatal check below, which could leave the test early and let the recorder go
  // while the facility still pointed at it.
  ZQ_Root *saved = facility->encoding_options;
  facility->encoding_options = recorder.get();
  // Sent by name, as programs do.
  document->KOF_perform_selector_with_arguments(KOF_selector_from_name("export"), "v", nullptr, nullptr);
  facility->encoding_options = saved;
  // The document is exported in a single call with a list of its graphics, not graphic by graphic.
  ASSERT_EQ(recorder->counts.size(), 1u);
  EXPECT_GT(recorder->counts[0], 3u);
  EXPECT_EQ(recorder->documents[0], document->get_KOTN_document());
}

// ---- The inspector background ----

struct Outline {
  ZQ_Ref<KOF_Double_Array> values{(new KOF_Double_Array)->KOF_init_with_capacity(HK_OUTLINE_PATH_VALUES)};
  ZQ_Ref<KOF_Unsigned_Array> codes{(new KOF_Unsigned_Array)->KOF_init_with_capacity(HK_OUTLINE_PATH_CODES)};
  // Fixes the inset at 2 and the corner radius at 5. The drawn edges lie another half point in, so
  // bounds of 100 by 60 give edges at 2.5, 97.5 and 57.5. A second call replaces the earlier path,
  // which lets a test reuse one outline.
  void make(uint8_t arrows, uint32_t edge, double size, KOT_Rectangle bounds = {{0, 0}, {100, 60}}) {
    HK_make_outline_path(values.get(), codes.get(), arrows, edge, 2, 5, size, 0, bounds);
  }
  uint32_t count(uint32_t code) const {
    uint32_t n = 0;
    // Each comparison adds 1 or 0, so the sum is the number of codes equal to the one asked for.
    for (uint32_t i = 0; i < codes->length; ++i) n += codes->elements[i] == code;
    return n;
  }
  // The smallest and largest x and y of the values that are points.
  KOT_Rectangle reach() const {
    // The limits start inverted so that the first point replaces them. A path without points would
    // come back in this inverted form.
    KOT_Rectangle r{{1e9, 1e9}, {-1e9, -1e9}};
    uint32_t at = 0;
    // Walks the codes and moves through the values in step, since a code does not say where its
    // values start. An arc has 5 values, two points and a radius, so skipping a wrong amount once
    // would misread what follows.
    for (uint32_t i = 0; i < codes->length; ++i) {
      const uint32_t n = HK_path_code_value_count(codes->elements[i]);
      // Takes whole pairs and leaves a lone last value: with 5 values k is 0 and 2, and the radius
      // at 4 is skipped. Written as k + 1 < n so that a code without values, where n - 1 would
      // wrap around, gives no turn.
      for (uint32_t k = 0; k + 1 < n; k += 2) {
        r.minimum.x = std::min(r.minimum.x, values->elements[at + k]);
        r.minimum.y = std::min(r.minimum.y, values->elements[at + k + 1]);
        r.maximum.x = std::max(r.maximum.x, values->elements[at + k]);
        r.maximum.y = std::max(r.maximum.y, values->elements[at + k + 1]);
      }
      at += n;
    }
    return r;
  }
};

TEST(OutlinePath, ArrowsOffOrUndefinedEdgeGiveARoundedRectangleOnHalfPoints) {
  Outline o;
  // With arrows off the edge must not matter, so known edges and the undefined 7 all give the same
  // path: a move, four lines, four arcs and a close, 10 codes together.
  for (uint32_t edge : {0u, 1u, 2u, 3u, 4u, 7u}) {
    o.make(0, edge, 10);
    // Each corner: the edge up to the arc, the arc (counter-clockwise).
    EXPECT_EQ(o.codes->length, 10u) << edge;
    EXPECT_EQ(o.count(HK_PATH_ARC_TO_VARIANT), 4u);
    EXPECT_EQ(o.count(HK_PATH_LINE), 4u);
    const KOT_Rectangle r = o.reach();
    EXPECT_DOUBLE_EQ(r.minimum.x, 2.5);
    EXPECT_DOUBLE_EQ(r.maximum.x, 97.5);
    EXPECT_DOUBLE_EQ(r.maximum.y, 57.5);
  }
  // Here arrows are on but 9 is no edge, so there is nowhere to put one and the four plain lines
  // remain.
  o.make(1, 9, 10);
  EXPECT_EQ(o.count(HK_PATH_LINE), 4u);
  // An arc ends where the next edge begins, the corner its tangent point:
  // the bottom right corner of the inset bounds (97.5, 2.5) with radius 5.
  o.make(0, 0, 10);
  // The first two values are the starting move, so the first line begins at index 2 and the first
  // arc fills 4 to 8. The pointer is taken after the last make, which refills the array.
  const double *v = o.values->elements;
  EXPECT_DOUBLE_EQ(v[2], 92.5);  // the bottom edge runs to the arc
  EXPECT_DOUBLE_EQ(v[3], 2.5);
  EXPECT_DOUBLE_EQ(v[4], 97.5);  // the tangent point: the corner
  EXPECT_DOUBLE_EQ(v[5], 2.5);
  EXPECT_DOUBLE_EQ(v[6], 97.5);  // the end: 5 up the right edge
  EXPECT_DOUBLE_EQ(v[7], 7.5);
  // The fifth value of an arc is its radius, not a coordinate.
  EXPECT_DOUBLE_EQ(v[8], 5);
}

TEST(OutlinePath, AnArrowOnEachEdgeReachesTheInsetBoundsAndFitsTheReservedRoom) {
  struct Case { uint32_t edge; double left, bottom, right, top; };
  // The body gives up 10 on the arrow's side; the tip reaches back out.
  for (const Case c : {Case{1, 2.5, 2.5, 97.5, 57.5}, Case{2, 2.5, 2.5, 97.5, 57.5}, Case{3, 2.5, 2.5, 97.5, 57.5},
                       Case{4, 2.5, 2.5, 97.5, 57.5}}) {
    Outline o;
    // The overall reach is the same for each edge, because the body shrinks by the arrow's 10
    // points and the tip comes back out to the inset bounds.
    o.make(1, c.edge, 10);
    // An edge with an arrow is drawn as four lines: to the arrow's base, out to the tip, back to
    // the base and on to the corner. That is 3 more than the plain 4, so 7.
    EXPECT_EQ(o.count(HK_PATH_LINE), 7u) << c.edge;
    // The arrays are created with these capacities, so the longest outline, the one with an arrow,
    // has to fit in them.
    EXPECT_LE(o.codes->length, HK_OUTLINE_PATH_CODES);
    EXPECT_LE(o.values->length, HK_OUTLINE_PATH_VALUES);
    const KOT_Rectangle r = o.reach();
    EXPECT_DOUBLE_EQ(r.minimum.x, c.left);
    EXPECT_DOUBLE_EQ(r.minimum.y, c.bottom);
    EXPECT_DOUBLE_EQ(r.maximum.x, c.right);
    EXPECT_DOUBLE_EQ(r.maximum.y, c.top);
  }
  // Below: the tip at y 2.5, the body's bottom edge 10 above it.
  Outline o;
  o.make(1, 2, 10);
  // The body's bottom lies at 2.5 + 10 = 12.5, both where the path starts and at the arrow's base.
  // The third point is the tip, at y 2.5 and halfway along the 100-point width.
  EXPECT_DOUBLE_EQ(o.values->elements[1], 12.5);
  EXPECT_DOUBLE_EQ(o.values->elements[3], 12.5);
  EXPECT_DOUBLE_EQ(o.values->elements[5], 2.5);
  EXPECT_DOUBLE_EQ(o.values->elements[4], 50);
}

// A background whose page is a plain path graphic (the template's part).
struct Background_Scene {
  Template_Page page;
  ZQ_Ref<HKF_Selector_Inspector_Background> background;
  KOT_Graphic_Master *path = nullptr;
  std::string report;
  // Makes the background with the console printing, so the report about its template is captured,
  // then silences it again. Since no template supplies a graphic, a path graphic is made by hand
  // and set as the background's own.
  Background_Scene() {
    page.quiet.console->printing_enabled = 1;
    // The inner capture stores stderr in report and the outer one returns stdout. The right
    // operand of the sum is taken by reference, so it is read after the block has filled it, and
    // the result holds both texts.
    report = stdout_of([&] {
      report = stderr_of([&] {
        background.reset(
            (new HKF_Selector_Inspector_Background)->KOT_init_with_panel_user_facility(nullptr, nullptr));
      });
    }) + report;
    page.quiet.console->printing_enabled = 0;
    path = HK_Path::HK_class_information()->HK_new_graphic_with_parent(page.layer.get());
    // This graphic does not come from add(), so it is recorded by hand for the page's destructor
    // to release. It is not put in the layer's list.
    page.graphics.push_back(path);
    auto *p = (new ZQPUBLIC_Graphic)->init_HK_with_master(path);
    path->get_KOT_script_part()->set_KOT_public_object(p);
    background->set_KOT_background_graphic(p);
  }
  // The unchecked casts rely on the graphic being a path whose draw part is an HK_Graphic_Draw.
  // The pointer is fetched anew at each call.
  HK_Graphic_Attributes *attributes() const { return static_cast<HK_Graphic_Draw *>(path->draw_part)->attributes; }
  KOT_Color_Record stroke() const { return attributes()->stroke_color->get_KOT_color_record(); }
};

TEST(InspectorBackground, WithoutTemplateItReportsAndStillLaysOut) {
  Background_Scene s;
  EXPECT_NE(s.report.find("Selector inspector background template not found."), std::string::npos) << s.report;
  EXPECT_EQ(s.background->get_KOT_background_view(), nullptr);
  // This is the length before a kind has been loaded. Kind 3 shortens it to 10.
  EXPECT_DOUBLE_EQ(s.background->get_KOT_arrow_length(), 20);
  // The base still positions content: the outline is made on request.
  s.background->HK_layout_background_in({{0, 0}, {100, 60}});
  auto *source = static_cast<HK_Path_Source *>(s.path->source_part);
  ASSERT_NE(source->get_HK_path_codes(), nullptr);
  EXPECT_EQ(source->get_HK_path_codes()->length, 10u);  // move, four edges with their corners, close
}

TEST(InspectorBackground, KindsColourAndShapeTheOutline) {
  Background_Scene s;
  // Set before loading, because the load works out the inset from the stroke. A width of 3 gives
  // an inset of 2, while the unstroked kind 3 ends at 0.
  s.attributes()->set_HK_line_width(3);
  s.background->KOT_load_background_for_kind_name(nullptr, 1, nullptr);
  EXPECT_DOUBLE_EQ(s.background->get_KOT_inset(), 2);
  EXPECT_FLOAT_EQ(s.stroke().component_1, 0.0f);
  EXPECT_EQ(s.background->get_KOT_arrows_enabled(), 1);
  // Kind 2: grey 0.6 and never an arrow.
  s.background->KOT_load_background_for_kind_name(nullptr, 2, nullptr);
  EXPECT_FLOAT_EQ(s.stroke().component_1, 0.6f);
  EXPECT_EQ(s.background->get_KOT_arrows_enabled(), 0);
  for (uint32_t edge = 1; edge <= 4; ++edge) {
    // An edge is set each time although kind 2 has no arrows. If the edge alone could bring one
    // back, the path would grow from 10 codes to 13.
    s.background->set_KOT_current_edge(edge);
    s.background->HK_layout_background_in({{0, 0}, {100, 60}});
    auto *codes = static_cast<HK_Path_Source *>(s.path->source_part)->get_HK_path_codes();
    EXPECT_EQ(codes->length, 10u) << edge;  // no arrow: move, four edges with their corners, close
  }
  // Kind 3: an unstroked outline with a 10-point arrow and radius 5.
  s.background->KOT_load_background_for_kind_name(nullptr, 3, nullptr);
  EXPECT_DOUBLE_EQ(s.background->get_KOT_arrow_length(), 10);
  EXPECT_DOUBLE_EQ(s.background->get_KOT_corner_radius(), 5);
  EXPECT_EQ(s.attributes()->get_HK_stroke_mode(), 0u);
  EXPECT_DOUBLE_EQ(s.background->get_KOT_inset(), 0);
  // A panel above its target points down at it.
  s.background->set_KOT_current_edge(KOT_EDGE_ABOVE);
  s.background->HK_layout_background_in({{0, 0}, {100, 60}});
  auto *values = static_cast<HK_Path_Source *>(s.path->source_part)->get_HK_path_values();
  // The body's bottom edge sits 10 above the arrow's tip.
  EXPECT_DOUBLE_EQ(values->elements[1] - values->elements[5], 10);
}

// The arrow lies on the outline's edge that faces the target: a panel left
// of its target points right, one below it points up, and so on. The tip
// is then the only point of the outline at the extreme of that side (the
// body gave up the arrow's length there).
TEST(InspectorBackground, TheArrowFacesTheTargetOnEverySide) {
  Background_Scene s;
  s.background->KOT_load_background_for_kind_name(nullptr, 1, nullptr);
  struct Case {
    uint32_t side;  // of the target, where the panel is
    int axis;       // 0 x, 1 y of the tip
    bool high;      // the tip at the greatest value
  };
  for (const Case &c : {Case{KOT_EDGE_LEFT, 0, true}, Case{KOT_EDGE_RIGHT, 0, false}, Case{KOT_EDGE_BELOW, 1, true},
                        Case{KOT_EDGE_ABOVE, 1, false}}) {
    s.background->set_KOT_current_edge(c.side);
    s.background->HK_layout_background_in({{0, 0}, {100, 60}});
    // Both arrays are read again after each layout, since the layout is what supplies the path for
    // the new side.
    auto *values = static_cast<HK_Path_Source *>(s.path->source_part)->get_HK_path_values();
    auto *codes = static_cast<HK_Path_Source *>(s.path->source_part)->get_HK_path_codes();
    ASSERT_GT(codes->length, 10u) << c.side;  // the arrow's three lines
    // The points are pairs, the arcs' radii between them: read the pairs
    // the path's codes give (a move or line one, an arc two and a radius).
    std::vector<double> along;
    // The position in the values is carried along by hand, two for a pair and one more past an
    // arc's radius, so a radius is not mistaken for a coordinate.
    uint32_t at = 0;
    for (uint32_t i = 0; i < codes->length; ++i) {
      const uint32_t code = codes->elements[i];
      const uint32_t pairs = code == HK_PATH_ARC_TO_VARIANT ? 2 : code == HK_PATH_CLOSE ? 0 : 1;
      // Adding the axis, 0 or 1, to the start of a pair picks its x or its y. The bound needs a
      // whole pair to be left, so the read cannot run past the values.
      for (uint32_t k = 0; k < pairs && at + 1 < values->length; ++k, at += 2) along.push_back(values->elements[at + c.axis]);
      if (code == HK_PATH_ARC_TO_VARIANT) ++at;
    }
    ASSERT_FALSE(along.empty()) << c.side;
    const double extreme = c.high ? *std::max_element(along.begin(), along.end()) : *std::min_element(along.begin(), along.end());
    // On a flat side several points share the extreme value, the ends of the edge and its corners
    // among them. A count of 1 therefore means the tip is there and the arrow is not on another
    // side. Exact comparison works because the extreme is itself one of the stored values.
    EXPECT_EQ(std::count(along.begin(), along.end(), extreme), 1) << c.side;
  }
}

TEST(InspectorBackground, ADarkThemeTurnsTheOutlineWhiteAtTheNextLoad) {
  Background_Scene s;
  ZQ_Ref<KOT_View_Master> master((new KOT_View_Master)->KOF_init());
  ZQ_Ref<KOT_Page_Layer> page_layer((new KOT_Page_Layer)->KOT_init_with_view_master(master.get()));
  // The link is set directly, so that the chain from host view to view master to page layer is
  // complete and the background can find the theme. It is undone at the end of the test.
  master->page_layer = page_layer.get();
  ZQ_Ref<KOT_Widget_Host_View> host(
      static_cast<KOT_Widget_Host_View *>((new KOT_Widget_Host_View)->KOI_init_with_frame({{0, 0}, {100, 60}})));
  // The host releases its master when it goes: it gets a reference of its own.
  host->set_KOT_view_master(ZQ_Ref<KOT_View_Master>::retaining(master.get()).take());
  s.background->set_KOT_background_view(host.get());
  for (uint32_t kind : {0u, 1u, 3u}) {
    // The round before left the dark theme set, so each kind starts again from the plain one and
    // from a black outline.
    page_layer->interface_theme_type = 0;
    s.background->KOT_load_background_for_kind_name(nullptr, kind, nullptr);
    EXPECT_FLOAT_EQ(s.stroke().component_1, 0.0f) << kind;
    page_layer->interface_theme_type = HK_DARK_INTERFACE_THEME;
    // Nothing changes until the next load.
    EXPECT_FLOAT_EQ(s.stroke().component_1, 0.0f) << kind;
    s.background->KOT_load_background_for_kind_name(nullptr, kind, nullptr);
    EXPECT_FLOAT_EQ(s.stroke().component_1, 1.0f) << kind;
    EXPECT_FLOAT_EQ(s.stroke().component_4, 1.0f) << kind;
  }
  // Kind 2 stays grey 0.6 on any theme.
  s.background->KOT_load_background_for_kind_name(nullptr, 2, nullptr);
  // The page layer still has the dark theme from the last round, so the grey is tested where the
  // other kinds turn white.
  EXPECT_FLOAT_EQ(s.stroke().component_1, 0.6f);
  // The background belongs to the scene, which was declared first and so outlives the host. The
  // pointer is cleared before the host goes.
  s.background->set_KOT_background_view(nullptr);
  // The page layer is declared after the master and is given up before it, so the master's pointer
  // is cleared while it is still good.
  master->page_layer = nullptr;
}

TEST(InspectorBackground, AnEventOnTheOutlineHitsTheBackgroundViewOutsideNothing) {
  Background_Scene s;
  // The inside event is in the middle of the bounds, at (50, 30), far from the line itself, so the
  // path is given a fill before it is asked about a hit there.
  s.attributes()->set_HK_fill_mode(HK_FILL_WINDING);
  s.background->HK_layout_background_in({{0, 0}, {100, 60}});
  ZQ_Ref<KOI_View> view((new KOI_View)->KOI_init_with_frame({{0, 0}, {100, 60}}));
  s.background->set_KOT_background_view(view.get());
  ZQ_Ref<KOT_Event_Record> inside((new KOT_Event_Record)->KOF_init()), outside((new KOT_Event_Record)->KOF_init());
  inside->location = {50, 30};
  outside->location = {300, 300};
  // A hit is answered with the background's view, not with the path graphic that was struck. A
  // point off the outline and a null event both give null.
  EXPECT_EQ(s.background->KOT_background_hit_by(inside.get()), view.get());
  EXPECT_EQ(s.background->KOT_background_hit_by(outside.get()), nullptr);
  EXPECT_EQ(s.background->KOT_background_hit_by(nullptr), nullptr);
}

// ---- The engine's selector panels ----

// A facility and selector manager for panels whose templates are not in
// any bundle here: they report and stay without content.
struct Panel_Host {
  // The manager is initialised with the facility, so the facility has to be declared above it.
  ZQ_Ref<HK_Screen_User_Facility> facility{(new HK_Screen_User_Facility)->KOT_init_with_kind(1)};
  ZQ_Ref<KOT_Selector_Manager> manager{(new KOT_Selector_Manager)->KOT_init_with_user_facility(facility.get())};
  std::string said;
  // Makes a panel with the console printing on, keeps what it reported in said and puts the
  // printing flag back. Each call overwrites said, so a test reads it before making the next
  // panel. The returned reference takes over the one from the initialiser.
  template <typename P>
  ZQ_Ref<P> make(uint32_t variant) {
    KOF_Console *console = KOF_Console::get_KOF_shared_console();
    const uint32_t printing = console->printing_enabled;
    console->printing_enabled = 1;
    P *panel = nullptr;
    std::string err;
    said = stdout_of([&] {
      err = stderr_of([&] { panel = static_cast<P *>((new P)->KOT_init_with_selector_manager_variant(manager.get(), variant)); });
    }) + err;
    console->printing_enabled = printing;
    return ZQ_Ref<P>(panel);
  }
};

TEST(EnginePanels, StartUpRegistersTheEnginePanelsAsImplementations) {
  // The implementation classes are shared by the whole process. They are noted before the set-up
  // replaces them and put back at the end, so later tests find what was there.
  ZQ_Class *alert = KOT_Alert_Selector::get_KOT_implementation_class();
  ZQ_Class *data = KOT_Enter_Data_Selector::get_KOT_implementation_class();
  ZQ_Class *information = KOT_Information_Selector::get_KOT_implementation_class();
  HK_engine_selector_panels_class_setup(1);
  EXPECT_EQ(KOT_Alert_Selector::get_KOT_implementation_class(), HK_Alert_Selector::KOF_class_record());
  EXPECT_EQ(KOT_Enter_Data_Selector::get_KOT_implementation_class(), HK_Data_Selector_Editor::KOF_class_record());
  EXPECT_EQ(KOT_Information_Selector::get_KOT_implementation_class(),
            HK_Information_Selector_Panel::KOF_class_record());
  KOT_Alert_Selector::set_KOT_implementation_class(alert);
  KOT_Enter_Data_Selector::set_KOT_implementation_class(data);
  KOT_Information_Selector::set_KOT_implementation_class(information);
}

TEST(EnginePanels, TheDataSelectorLoadsTheTemplateOfItsVariantAndReportsItMissing) {
  Panel_Host host;
  struct Case { uint32_t variant; const char *name; };
  // Variant 101 stands for entering data and both 1 and 102 for modifying it. The template's name
  // is kept even though loading fails, which is what lets the choice be checked here.
  for (const Case c : {Case{101, "HKF_Enter_Data_Selector"}, Case{1, "HKF_Modify_Data_Selector"},
                       Case{102, "HKF_Modify_Data_Selector"}}) {
    ZQ_Ref<HK_Data_Selector_Editor> panel = host.make<HK_Data_Selector_Editor>(c.variant);
    ASSERT_NE(panel->get_HK_loaded_template(), nullptr);
    EXPECT_EQ(KOF_text(panel->get_HK_loaded_template()), c.name);
    EXPECT_NE(host.said.find("Data selector editor tabloid not found."), std::string::npos) << host.said;
    // Without content nothing is presented and no session begins.
    ZQ_Ref<HK_Control_Qualifier> control((new HK_Control_Qualifier)->HK_init_with_public_graphic(nullptr));
    // The answer 0 says that no panel was shown, so the control must not be left waiting in a
    // session that nothing would end.
    EXPECT_EQ(panel->HK_run_for_control(control.get()), 0);
    EXPECT_EQ(control->get_HK_panel_session_state(), static_cast<uint32_t>(HK_PANEL_SESSION_NONE));
  }
}

TEST(EnginePanels, ClosingEndsTheControlsPanelSessionExactlyOnce) {
  Panel_Host host;
  ZQ_Ref<HK_Data_Selector_Editor> panel = host.make<HK_Data_Selector_Editor>(101);
  ZQ_Ref<HK_Control_Qualifier> control((new HK_Control_Qualifier)->HK_init_with_public_graphic(nullptr));
  // Presenting fails for lack of content, but the panel still remembers the control, and that is
  // all the close below needs.
  panel->HK_run_for_control(control.get());
  EXPECT_EQ(panel->get_HK_panel_session(), control.get());
  // A failed presentation begins no session, so it is begun by hand to give the close something to
  // end.
  control->HK_begin_panel_session();
  panel->KOT_close_panel();
  EXPECT_EQ(panel->get_HK_panel_session(), nullptr);
  EXPECT_EQ(control->get_HK_panel_session_state(), static_cast<uint32_t>(HK_PANEL_SESSION_ENDED));
  // The ended session swallows the closing action once; a second close
  // finds no session and leaves the state alone.
  control->HK_send_action();
  // Sending takes the state from ended back to none. From here a second end would show up as ended
  // again, so the last check can tell whether the second close did anything.
  EXPECT_EQ(control->get_HK_panel_session_state(), static_cast<uint32_t>(HK_PANEL_SESSION_NONE));
  panel->KOT_close_panel();
  EXPECT_EQ(control->get_HK_panel_session_state(), static_cast<uint32_t>(HK_PANEL_SESSION_NONE));
}

// The receiver of an alert's answer.
class ZQT_Alert_Target : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Alert_Target)
 public:
  std::vector<uint32_t> answers;
  void answered(ZQ_Root *callback) {
    auto *c = dynamic_cast<KOT_Answer_Callback *>(callback);
    // A callback of another class is recorded as 99, which cannot be confused with the 0 expected
    // from an alert closed without a button.
    answers.push_back(c ? c->get_KOT_result_code() : 99);
  }
};
const ZQ_Method_Entry k_alert_target_methods[] = {
    ZQ_METHOD("ZQT_answered:", &ZQT_Alert_Target::answered),
};
ZQ_DEFINE_CLASS(ZQT_Alert_Target, ZQ_Root, k_alert_target_methods, {})

TEST(EnginePanels, AnAlertClosedWithoutAButtonAnswersZeroAndEndsTheSessionOnce) {
  Panel_Host host;
  ZQ_Ref<HK_Alert_Selector> alert = host.make<HK_Alert_Selector>(1);
  EXPECT_NE(host.said.find("Alert selector editor tabloid not found."), std::string::npos) << host.said;
  ZQ_Ref<ZQT_Alert_Target> target(static_cast<ZQT_Alert_Target *>((new ZQT_Alert_Target)->KOF_init()));
  // The target and the name of its method are stored with the alert and used at the close. The
  // name must match the entry in the target's method table.
  alert->KOT_prepare_alert_with_target_action(target.get(), KOF_selector_from_name("ZQT_answered:"));
  ZQ_Ref<HK_Control_Qualifier> control((new HK_Control_Qualifier)->HK_init_with_public_graphic(nullptr));
  EXPECT_EQ(alert->HK_run_for_control(control.get()), 0);
  // Presenting failed: the run control stays recorded until the close.
  EXPECT_EQ(alert->get_HK_run_control(), control.get());
  // Begun by hand, since the failed run did not begin a session, so that the close can be seen to
  // end it.
  control->HK_begin_panel_session();
  alert->KOT_close_panel();
  EXPECT_EQ(alert->get_HK_run_control(), nullptr);
  EXPECT_EQ(control->get_HK_panel_session_state(), static_cast<uint32_t>(HK_PANEL_SESSION_ENDED));
  ASSERT_EQ(target->answers.size(), 1u);
  EXPECT_EQ(target->answers[0], 0u);
  alert->KOT_close_panel();
  // The second close must not answer again, or the caller would handle one alert twice.
  EXPECT_EQ(target->answers.size(), 1u);
}

TEST(EnginePanels, AlertButtonsWithoutTitleAreDisabledAndOnlyFocusModeOneInstallsTheDefault) {
  Panel_Host host;
  Template_Page page;
  ZQ_Ref<HK_Alert_Selector> alert = host.make<HK_Alert_Selector>(1);
  // The layer gets an edit part of the class that the default button is installed in, the same
  // class the cast further down asks for.
  auto *layer_edit = (new HK_Layer_Edit)->KOT_init_with_master(page.layer.get());
  layer_edit->is_owned = 1;
  page.layer->set_KOT_edit_part(layer_edit);
  // Keeps a reference to each behaviour for the length of the test, in button order, so index 0 is
  // the first button.
  std::vector<ZQ_Ref<HK_Button_Behavior>> behaviours;
  // Addresses of the alert's outlets, so one loop can fill them in place of a template and another
  // can empty them at the end.
  ZQ_Root **outlets[] = {&alert->first_button, &alert->second_button, &alert->third_button};
  for (ZQ_Root **outlet : outlets) {
    ZQPUBLIC_Graphic *p = Template_Page::public_of(page.add());
    ZQ_Ref<HK_Button_Behavior> b(static_cast<HK_Button_Behavior *>((new HK_Button_Behavior)->HK_init_with_public_graphic(p)));
    p->set_HK_control_behavior(b.get());
    *outlet = p;
    behaviours.push_back(b);
  }
  alert->KOT_prepare_alert_with_target_action(nullptr, nullptr);
  // One title gets text, the two characters of OK, and the other two stay empty. Updating the
  // labels then enables the first button and disables the rest.
  alert->get_KOT_first_button_title()->KOF_append_characters_length("OK", 2);
  alert->KOT_update_labels();
  EXPECT_EQ(behaviours[0]->get_HK_is_enabled(), 1);
  EXPECT_EQ(behaviours[1]->get_HK_is_enabled(), 0);
  EXPECT_EQ(behaviours[2]->get_HK_is_enabled(), 0);
  // Focus mode 0: button 1 is not installed in its edit part.
  alert->set_KOT_focus_mode(0);
  alert->HK_activate_default_button();
  auto *edit = dynamic_cast<HK_Layer_Edit *>(page.layer->edit_part);
  ASSERT_NE(edit, nullptr);
  // Checked before mode 1 is tried on the same edit part, since the behaviour would still be there
  // if the order were turned round.
  EXPECT_NE(edit->get_HK_event_qualifier(), behaviours[0].get());
  alert->set_KOT_focus_mode(1);
  alert->HK_activate_default_button();
  EXPECT_EQ(edit->get_HK_event_qualifier(), behaviours[0].get());
  // The behaviours are declared last and so are released first, before the page and its edit part.
  // The edit part must not keep a pointer to one of them.
  edit->set_HK_event_qualifier(nullptr);
  // The test filled these outlets itself, so it empties them before the alert is torn down.
  for (ZQ_Root **outlet : outlets) *outlet = nullptr;
}

TEST(EnginePanels, TheInformationPanelsDismissalFollowsThePreference) {
  // Set before the facility is asked for its companion, because the class chosen here decides
  // whether that companion has engine preferences to offer. It is reset to null at the end.
  KOT_Application_Companion_Interface::set_KOT_implementation_class(HK_Engine_Edit_Companion::KOF_class_record());
  Panel_Host host;
  auto *companion = dynamic_cast<KOT_Application_Companion_Interface *>(host.facility->KOT_application_companion());
  ASSERT_NE(companion, nullptr);
  auto *preferences = dynamic_cast<HK_Engine_Preferences *>(companion->get_KOT_application_edit_object());
  ASSERT_NE(preferences, nullptr);
  ZQ_Ref<HK_Information_Selector_Panel> panel = host.make<HK_Information_Selector_Panel>(1);
  const uint8_t saved = preferences->get_HK_does_use_information_selector();
  preferences->set_HK_does_use_information_selector(0);
  // The preference is read when the panel is prepared for reuse, so it has to be set first. Off
  // gives dismissal kind 0 and on gives kind 2, on the same panel.
  panel->KOT_prepare_for_reuse();
  EXPECT_EQ(panel->get_KOT_dismiss_kind(), 0u);
  preferences->set_HK_does_use_information_selector(1);
  panel->KOT_prepare_for_reuse();
  EXPECT_EQ(panel->get_KOT_dismiss_kind(), 2u);
  // The preferences object is shared beyond this panel, so the value found at the start goes back.
  preferences->set_HK_does_use_information_selector(saved);
  KOT_Application_Companion_Interface::set_KOT_implementation_class(nullptr);
}

// ---- The menu items panel ----

TEST(MenuPanel, MeasuresOfTheList) {
  struct Case { uint32_t count; double row, height; };
  // Up to 5 items the rows are 30 high, from 6 on they are 24. The list's height is count * (row +
  // 2) - 1: 5 * 32 - 1 = 159 and 6 * 26 - 1 = 155, so six items make a lower list than five.
  for (const Case c : {Case{1, 30, 31}, Case{5, 30, 159}, Case{6, 24, 155}, Case{20, 24, 519}}) {
    EXPECT_DOUBLE_EQ(HKF_menu_row_height(c.count), c.row) << c.count;
    EXPECT_DOUBLE_EQ(HKF_menu_list_height(c.count, c.row), c.height) << c.count;
  }
  // The width is the title's plus 18, rounded up and at least 60: 42 gives exactly 60, 42.2 gives
  // 60.2 and so 61, and 100 gives 118.
  EXPECT_DOUBLE_EQ(HKF_menu_width(0), 60);
  EXPECT_DOUBLE_EQ(HKF_menu_width(42), 60);
  EXPECT_DOUBLE_EQ(HKF_menu_width(42.2), 61);
  EXPECT_DOUBLE_EQ(HKF_menu_width(100), 118);
}

struct Menu_Scene {
  Template_Page page;
  Panel_Host host;
  ZQ_Ref<KOI_Window> window;
  ZQ_Ref<HK_Popup_Button_Qualifier> popup{static_cast<HK_Popup_Button_Qualifier *>((new HK_Popup_Button_Qualifier)->KOF_init())};
  ZQ_Ref<HKF_Menu_Selector_Items> panel;
  // Builds a popup whose items share one title and a panel that has no layout yet. The window's
  // height matters because the first presentation measures the list against it.
  Menu_Scene(uint32_t items, double window_height, const char *title = "Item") {
    window.reset((new KOI_Window)->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(
        KOT_Rectangle{{0, 0}, {400, window_height}}, 0, 2, 1));
    for (uint32_t i = 0; i < items; ++i) {
      ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(title));
      popup->HK_add_item_with_title(text.get());
    }
    host.manager->set_KOT_presentation_kind(1);
    // Made without a layout on purpose: the choice is left to the first presentation, which the
    // tests then inspect.
    panel = host.make<HKF_Menu_Selector_Items>(HK_MENU_NO_LAYOUT);
  }
  // Presents at a point of the window's content view (the template is not
  // here, so nothing shows; the layout is chosen all the same).
  uint8_t present() {
    return panel->HKF_present_items_of_in_view_at_point(popup.get(), window->get_KOI_content_view(), {10, 10});
  }
  // An item button of the list with its behaviour and tag.
  ZQPUBLIC_Graphic *button(uint32_t tag) {
    KOT_Graphic_Master *g = page.add();
    ZQPUBLIC_Graphic *p = Template_Page::public_of(g);
    // This reference ends with the method, so the behaviour lives on through the public object it
    // is set on.
    ZQ_Ref<HK_Control_Qualifier> b((new HK_Control_Qualifier)->HK_init_with_public_graphic(p));
    p->set_HK_control_behavior(b.get());
    b->set_HK_tag(tag);
    return p;
  }
};

TEST(MenuPanel, TheFirstPresentationChoosesTheLayoutFromTheWindow) {
  struct Case { uint32_t items; double window; uint32_t variant; double row, max; };
  // The list may take 70 percent of the window: 700 of 1000 and 140 of 200. Six items need 155,
  // which fits in the first and not in the second, so the small window gets the scrolling list.
  for (const Case c : {Case{5, 1000, HK_MENU_LIST, 30, 700}, Case{6, 1000, HK_MENU_LIST, 24, 700},
                       Case{6, 200, HK_MENU_SCROLLING_LIST, 24, 140}}) {
    Menu_Scene s(c.items, c.window);
    s.present();
    EXPECT_EQ(s.panel->get_KOT_variant(), c.variant) << c.items << " " << c.window;
    EXPECT_DOUBLE_EQ(s.panel->get_HKF_row_height(), c.row);
    EXPECT_DOUBLE_EQ(s.panel->get_HKF_maximum_height(), c.max);
    EXPECT_EQ(s.panel->get_HKF_item_count(), c.items);
  }
}

TEST(MenuPanel, WidthFollowsTheWidestTitle) {
  Menu_Scene narrow(3, 1000, "Ab");
  narrow.present();
  EXPECT_DOUBLE_EQ(narrow.panel->get_HKF_width(), 60);
  Menu_Scene wide(3, 1000, "A rather long title");  // 19 characters, 133 points
  wide.present();
  // The title's 133 points plus 18 make 151. The two-letter title stays below the smallest width
  // and gets 60.
  EXPECT_DOUBLE_EQ(wide.panel->get_HKF_width(), 151);
}

TEST(MenuPanel, APopupWithoutItemsIsNotPresented) {
  Menu_Scene s(0, 1000);
  EXPECT_EQ(s.present(), 0);
  EXPECT_EQ(s.panel->get_HKF_shown(), 0);
  // Refused before a layout is chosen, so the same panel can still choose one when it is presented
  // with items.
  EXPECT_EQ(s.panel->get_KOT_variant(), static_cast<uint32_t>(HK_MENU_NO_LAYOUT));
}

TEST(MenuPanel, ChoosingAnItemCountsFromTheTopAndIgnoresDisabledOnes) {
  Menu_Scene s(5, 1000);
  s.present();
  // Tag 4 is the top button: item 0.
  s.panel->HKF_item_chosen(s.button(4));
  EXPECT_EQ(s.popup->get_HK_selected_index(), 0u);
  // A disabled item does nothing.
  s.popup->HK_item_at_index(3)->enabled = 0;
  // Tag 1 is item 5 - 1 - 1 = 3, the one just disabled, so the earlier choice of 0 has to stand.
  s.panel->HKF_item_chosen(s.button(1));
  EXPECT_EQ(s.popup->get_HK_selected_index(), 0u);
  s.panel->HKF_item_chosen(s.button(0));
  EXPECT_EQ(s.popup->get_HK_selected_index(), 4u);
}

TEST(MenuPanel, AnIndexOutOfRangeIsReportedAndNothingChosen) {
  Menu_Scene s(5, 1000);
  s.present();
  // With 5 items, tag 7 gives 4 - 7 = -3, which as an unsigned 32-bit number is 4294967293. That
  // wrapped value is above the count, so one comparison with 5 is enough to reject it.
  ZQPUBLIC_Graphic *b = s.button(7);
  // The item is chosen twice, once under each capture, so the report is found whichever stream it
  // goes to. Choosing again does no harm, since neither call selects anything.
  const std::string text = stdout_of([&] { s.panel->HKF_item_chosen(b); }) +
                           stderr_of([&] { s.panel->HKF_item_chosen(b); });
  EXPECT_NE(text.find("Item selection index: 4294967293 is out of range and must be less than 5.\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(s.popup->get_HK_selected_index(), HK_NO_INDEX);
}

TEST(MenuPanel, StartUpMakesItTheMenuPanelOfPopups) {
  ZQ_Class *saved = KOT_selector_panel_implementation_of(HK_Menu_Panel_Interface::KOF_class_record());
  HKF_menu_selector_items_class_setup(1);
  EXPECT_EQ(KOT_selector_panel_implementation_of(HK_Menu_Panel_Interface::KOF_class_record()),
            HKF_Menu_Selector_Items::KOF_class_record());
  EXPECT_EQ(KOT_Menu_Items_Selector::get_KOT_implementation_class(), HKF_Menu_Selector_Items::KOF_class_record());
  // When nothing had been installed, the lookup answers the interface's own class. That case is
  // put back as null, so the interface is not registered as its own implementation.
  KOT_selector_panel_set_implementation_of(HK_Menu_Panel_Interface::KOF_class_record(),
                                           saved == HK_Menu_Panel_Interface::KOF_class_record() ? nullptr : saved);
}

}  // namespace panels_test
