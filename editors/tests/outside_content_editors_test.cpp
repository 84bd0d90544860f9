// The layer inspector's count label through its array-type pop-up; the
// image inspector's relink (a file copied into the document folder,
// refused targets that touch nothing, a missing target that keeps the
// picture), the path-type items' mark while the link holds bytes, and the
// opacity checks; the dynamic inspector's pages, the adapter inspector's
// class-name kinds and the palette inspector's pages.
#include "editors/shapes/hke_image_editor.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "editors/shapes/hke_layer_editor.h"
#include "editors/shapes/hke_outside_content_editors.h"
#include "editors/shapes/hke_relink_files.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/documents/hk_user_facilities.h"
#include "engine/kinds/hk_adapter.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_image.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/tests/support/zq_test_support.h"
#include "platform/images/zqp_images.h"
#include "toolkit/documents/kot_document_folder.h"
#include "toolkit/documents/kot_document_link.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

// Drives the inspectors without a window: most tests build an editor, hand it loose fields and
// pop-ups, attach it to a graphic and call the change handlers directly. They then read the
// graphic's source and draw parts, the link, and the files on disk to see what the handler did.
// Refusals come back through the companion below, which the facility holds and which keeps the
// report texts in order. Two scene types do the setup, one for a facility with such a companion
// and one adding an image, a document folder and an image editor. A control's value has to be set
// before its handler is called, because the handler reads it from there.
class HKET_Outside_Companion : public KOT_Application_Companion_Interface {
  ZQ_DECLARE_CLASS(HKET_Outside_Companion)
 public:
  // Texts are copied out as they arrive, so they can be compared after the reported strings are
  // gone. The order is the order of reporting.
  std::vector<std::string> messages;
  // Made without a master and held as long as the companion lives, so the getter below hands out
  // the same object at each call.
  ZQ_Ref<KOT_Application_Edit_Object> edit_object{
      static_cast<KOT_Application_Edit_Object *>((new KOT_Application_Edit_Object)->KOT_init_with_master(nullptr))};
  ZQ_Root *get_KOT_application_edit_object() override { return edit_object.get(); }
  // The view argument is dropped, so the tests can check what was said but not where it would have
  // been shown.
  void KOT_report_message_at_view(KOF_String *message, ZQ_Root *) override { messages.push_back(KOF_text(message)); }
};
ZQ_DEFINE_CLASS(HKET_Outside_Companion, KOT_Application_Companion_Interface, {}, {})

namespace outside_editors_test {

ZQ_Ref<KOI_Text_Field> outside_make_field() {
  return ZQ_Ref<KOI_Text_Field>(static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init()));
}

// Sets the field's value as typing would leave it. The callers then call the editor's change
// handler themselves with the same field.
void outside_type_into(KOI_Text_Field *field, const std::string &text) {
  ZQ_Ref<KOF_Widestring> value((new KOF_Widestring)->KOF_init_from_utf8(text));
  field->KOI_update_to_widestring_value(value.get());
}

std::string outside_text_of(KOI_Text_Field *field) { return field->KOI_widestring_value()->KOF_utf8_value(); }

// The items get no titles here. A count of 0 gives an empty pop-up, which is what the image scene
// starts from.
ZQ_Ref<HK_Popup_Button_Qualifier> outside_make_popup(uint32_t items) {
  ZQ_Ref<HK_Popup_Button_Qualifier> popup((new HK_Popup_Button_Qualifier)->KOF_init());
  for (uint32_t i = 0; i < items; ++i) popup->HK_add_item();
  return popup;
}

// Makes a plain one-colour picture, so its size is what tells two of them apart. The move test
// calls this again with the same size and compares bytes, which relies on equal input being
// encoded equally.
std::string outside_png_of(uint32_t w, uint32_t h) {
  ZQP_Bitmap bitmap;
  bitmap.width = w;
  bitmap.height = h;
  // Four bytes a pixel: 12 by 8 needs 12 * 8 * 4 = 384 bytes. Widening w first keeps the product
  // out of 32-bit arithmetic.
  bitmap.pixels.assign(size_t(w) * h * 4, 200);
  std::vector<uint8_t> out;
  ZQP_image_write(bitmap, ZQP_IMAGE_PNG, ZQP_Image_Write_Options{}, &out);
  return std::string(out.begin(), out.end());
}

// The unnamed stream is closed at the end of the statement, so the bytes are on disk before the
// caller's next line. An existing file is replaced.
void outside_write_file(const std::string &path, const std::string &bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A file that cannot be opened reads as an empty string, so a match with non-empty bytes also
// shows that the file exists.
std::string outside_read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A local facility whose companion collects the reports.
struct Outside_Facility {
  // The run mode is shared by the whole process. This member is initialised before the constructor
  // body changes the mode, so it holds the value to put back.
  int32_t saved_mode = KOT_run_mode();
  // Declared ahead of the facility, so it is destroyed after it.
  Shared_Facility_Scope shared;
  ZQ_Ref<HK_Screen_User_Facility> facility;
  HKET_Outside_Companion *companion = nullptr;  // the facility keeps it
  Outside_Facility() {
    // The mode is switched before the font pool and the facility are set up, so both are made
    // under mode 1.
    KOT_set_run_mode(1);
    HK_ensure_font_pool();
    facility = ZQ_Ref<HK_Screen_User_Facility>((new HK_Screen_User_Facility)->KOT_init_with_kind(1));
    companion = static_cast<HKET_Outside_Companion *>((new HKET_Outside_Companion)->KOF_init());
    facility->set_KOT_application_companion(companion);
  }
  // The body runs before the members go, so the old mode is back by the time the facility is
  // released. In a derived scene the derived members are already gone by then.
  ~Outside_Facility() { KOT_set_run_mode(saved_mode); }
};

// An image on no page whose link resolves through a document folder.
struct Outside_Image_Scene : Outside_Facility {
  // First of the scene's own members, so it is destroyed last, after the editor, the image and the
  // link owner that work with files in it.
  ZQ_Temporary_Folder root{"hke_image_editor"};
  ZQ_Ref<KOT_Document_Folder> folder{static_cast<KOT_Document_Folder *>((new KOT_Document_Folder)->KOF_init())};
  ZQ_Ref<KOT_Link_Owner> owner{static_cast<KOT_Link_Owner *>((new KOT_Link_Owner)->KOF_init())};
  ZQ_Ref<KOT_Graphic_Master> image{HK_Image::HK_class_information()->HK_new_graphic_with_parent(nullptr)};
  ZQ_Ref<HKE_Image_Editor> editor;
  ZQ_Ref<KOI_Text_Field> path_field = outside_make_field(), alpha_field = outside_make_field();
  // Left empty, unlike the layer test's pop-ups. The titles read later from items 0 to 2 therefore
  // come from the editor.
  ZQ_Ref<HK_Popup_Button_Qualifier> path_popup = outside_make_popup(0);
  std::string book, outside;

  Outside_Image_Scene() {
    book = root.file("book");
    outside = root.file("outside");
    std::filesystem::create_directories(book);
    std::filesystem::create_directories(outside);
    ZQ_Ref<KOF_String> path(KOF_new_string(book));
    // The book folder becomes the base for relative targets: with it, the target "held.png" means
    // book/held.png. The owner gets this folder next, and the links are made with that owner.
    folder->KOTN_set_book_path(path.get());
    owner->set_KOTN_document_folder(folder.get());
    // The editor gets the facility here, and its reports reach the companion by way of it.
    editor = ZQ_Ref<HKE_Image_Editor>(
        static_cast<HKE_Image_Editor *>((new HKE_Image_Editor)->KOT_init_with_user_facility_index(facility.get(), 0)));
    // No template is loaded in this scene, so the controls are put straight into the editor's
    // fields.
    editor->link_path_text_field = path_field.get();
    editor->alpha_text_field = alpha_field.get();
    editor->path_type_popup = path_popup.get();
  }
  // The detach runs in the destructor body, while the image, the link owner and the controls still
  // exist.
  ~Outside_Image_Scene() { editor->KOT_detach_from_graphic(); }
  // The cast here and the one in draw() hold because the image was made from HK_Image's class
  // information.
  HK_Image_Source *source() const { return static_cast<HK_Image_Source *>(image->source_part); }
  HK_Image_Draw *draw() const { return static_cast<HK_Image_Draw *>(image->draw_part); }
  // Reads the link anew at each call, so a check after a relink sees the link the source has now,
  // even if it was replaced.
  KOT_Document_Link *link() const { return source()->get_HK_image_link(); }
  // Links the image to an outside file and shows it.
  void link_outside(const std::string &file) {
    auto *link = (new KOT_Document_Link)->KOTN_init_with_owner_document(nullptr, owner.get());
    ZQ_Ref<KOF_String> target(KOF_new_string(file));
    // The target and the kind are set before the source receives the link, so the attach and the
    // reload below find a complete link.
    link->set_KOTN_absolute_target(target.get());
    link->set_KOTN_link_kind(HKE_IMAGE_LINK_EXTERNAL);
    source()->set_HK_image_link(link);
    editor->KOT_attach_to_graphic(image.get());
    editor->HKE_reload_image();
  }
  // Goes straight to the relink operation without passing through the path field. The editor has
  // to be attached to the image first.
  void relink(const std::string &typed) {
    ZQ_Ref<KOF_String> text(KOF_new_string(typed));
    editor->get_HKE_relink_operation()->HKE_relink_to_path(text.get());
  }
};

}  // namespace outside_editors_test

using namespace outside_editors_test;

// ---- The layer inspector ----

TEST(LayerEditor, TheCountLabelCountsTheListOfTheArrayType) {
  Outside_Facility f;
  ZQ_Ref<HK_Graphic_Document> document(HK_new_white_page_document(400, 300));
  auto *view = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(view->get_KOT_page_layer()->get_KOT_active_layer());
  ASSERT_NE(layer, nullptr);
  // The index is built on the layer and the graphics are registered in it one by one below. It
  // gives the label its total of seven.
  ZQ_Ref<HK_Simple_Content_Index> content((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  // This is the list held by the layer's edit part. Its address is compared later to show that the
  // inspector works on this very list and not on a copy.
  HK_Graphic_List *selection = HK_graphic_list_of(layer->get_KOT_edit_part());
  ASSERT_NE(selection, nullptr);
  // Seven graphics, two of them deleted (kept for undo), three selected.
  for (int i = 0; i < 7; ++i) {
    KOT_Graphic_Master *box = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(layer);
    // The boxes go in a row: for i = 6 the points have x 190 and 210, still inside the 400 wide
    // page.
    box->source_part->HK_set_frame({{10.0 + 30 * i, 10}, {30.0 + 30 * i, 30}});
    box->draw_part->HK_pull_source_data();
    // Boxes 5 and 6 are inactive and boxes 0 to 2 are selected, so the groups don't overlap. The
    // numbers 3, 5 and 7 stay distinct, and a label that counts the wrong list shows a wrong
    // number.
    if (i >= 5) box->set_KOT_is_active(0);
    content->HK_register_graphic(box);
    if (i < 3) selection->HK_add_graphic(box);
  }
  ZQ_Ref<HKE_Layer_Editor> inspector(static_cast<HKE_Layer_Editor *>(
      (new HKE_Layer_Editor)->KOT_init_with_user_facility_index(f.facility.get(), 0)));
  inspector->KOTN_load_preferences();
  ZQ_Ref<KOI_Text_Field> label = outside_make_field();
  ZQ_Ref<HK_Popup_Button_Qualifier> array_type = outside_make_popup(4), sort = outside_make_popup(2);
  inspector->number_of_graphics_label = label.get();
  inspector->array_type_popup = array_type.get();
  inspector->sort_popup = sort.get();
  inspector->KOT_attach_to_graphic(layer);
  // Before a choice is made in the pop-up, the inspector already edits the selection.
  EXPECT_EQ(inspector->get_HKE_current_list(), selection);
  inspector->HKE_show_main_template_tab();
  // The second number is the active count, 7 registered less 2 deleted, and not the total.
  EXPECT_EQ(outside_text_of(label.get()), "3 out of 5 graphics selected");
  EXPECT_EQ(sort->enabled, 1);
  // Selecting the item does not reach the inspector by itself; the handler on the next line reads
  // the choice and switches the scope.
  array_type->HK_select_item_at_index(0);
  inspector->HKE_array_type_changed(array_type.get());
  EXPECT_EQ(inspector->get_HKE_edit_scope(), uint32_t(HKE_LAYER_SCOPE_ACTIVE));
  // The old second number is now the first: 5 active, measured against all 7 registered graphics,
  // the deleted ones included.
  EXPECT_EQ(outside_text_of(label.get()), "5 out of 7 graphics active");
  // The bounds table lists what the inspector edits.
  if (HKE_Bounds_Table *table = inspector->get_HKE_bounds_table_source()) {
    // Checked after the switch to the active scope, so the table has to have followed the
    // inspector to its new list.
    EXPECT_EQ(table->get_HKE_bounds_list(), inspector->get_HKE_current_list());
  }
  // Detaches while the layer, the label and the pop-ups are still alive.
  inspector->KOT_detach_from_graphic();
}

// ---- The image inspector ----

TEST(ImageEditor, AnOutsideFileSwitchedInsideIsCopiedIntoTheDocumentFolder) {
  Outside_Image_Scene s;
  const std::string picture = s.outside + "/photo.png";
  outside_write_file(picture, outside_png_of(12, 8));
  s.link_outside(picture);
  ASSERT_NE(s.draw()->get_HK_image(), nullptr);
  // The width of 12 comes from the file, so the picture was really decoded before the switch is
  // tried.
  EXPECT_DOUBLE_EQ(s.draw()->get_HK_image_size().x, 12);
  s.path_popup->HK_select_item_at_index(HKE_IMAGE_PATH_INTERNAL_ITEM);
  // The choice is made in the pop-up first, as the handler acts on the selected item. One call
  // changes the link's kind, rewrites its target and copies the file.
  s.editor->HKE_path_type_changed(s.path_popup.get());
  EXPECT_EQ(s.link()->get_KOTN_link_kind(), HKE_IMAGE_LINK_INTERNAL);
  // The target shrinks from the full outside path to the bare file name, which resolves against
  // the book folder.
  EXPECT_EQ(KOF_text(s.link()->get_KOTN_link_target()), "photo.png");
  // Compared byte for byte: the file is copied as it is, not written again from the decoded
  // picture.
  EXPECT_EQ(outside_read_file(s.book + "/photo.png"), outside_read_file(picture));
  EXPECT_TRUE(std::filesystem::exists(picture));  // the outside file stays
  EXPECT_TRUE(s.companion->messages.empty());
  // The link now holds the picture's bytes: the path items say so.
  s.editor->HKE_update_path_type_items();
  // The mark is a superscript one. The two path items carry it, while the embedded item, which has
  // no path, stays plain.
  EXPECT_EQ(s.path_popup->HK_item_at_index(0)->get_HK_title()->KOF_utf8_value(), "External Path\u00B9");
  EXPECT_EQ(s.path_popup->HK_item_at_index(1)->get_HK_title()->KOF_utf8_value(), "Internal Document Path\u00B9");
  EXPECT_EQ(s.path_popup->HK_item_at_index(2)->get_HK_title()->KOF_utf8_value(), "Embedded (No Path)");
}

TEST(ImageEditor, TargetsLeadingOutAreRefusedAndTouchNothing) {
  Outside_Image_Scene s;
  // Two files stand watch: held.png is what the link names and must stay in place, and keep.png
  // holds a known text that would change if a relink wrote over it.
  outside_write_file(s.book + "/held.png", outside_png_of(4, 4));
  outside_write_file(s.outside + "/keep.png", "outside");
  // Makes book/leak point at the outside folder. A target such as leak/keep.png then looks like an
  // inside path by its text but ends outside, so checking for ".." is not enough to refuse it.
  std::filesystem::create_directory_symlink(s.outside, s.book + "/leak");
  auto *link = (new KOT_Document_Link)->KOTN_init_with_owner_document(nullptr, s.owner.get());
  ZQ_Ref<KOF_String> held(KOF_new_string("held.png"));
  link->set_KOTN_relative_target(held.get());
  link->set_KOTN_link_kind(HKE_IMAGE_LINK_INTERNAL);
  s.source()->set_HK_image_link(link);
  s.editor->KOT_attach_to_graphic(s.image.get());
  s.editor->HKE_reload_image();
  // The targets leave the book in different ways: up one level, by an absolute path, down one and
  // up two, through the linked folder to a file that exists and to one that does not, and by the
  // home folder.
  for (const char *typed : {"../x", "/etc/passwd", "a/../../x", "leak/keep.png", "leak/new.png", "~/x"}) {
    // The scene is shared by the six tries, so a refusal must also leave the link fit for the next
    // one.
    s.relink(typed);
    EXPECT_EQ(KOF_text(s.link()->get_KOTN_link_target()), "held.png") << typed;
    EXPECT_EQ(s.link()->get_KOTN_link_kind(), HKE_IMAGE_LINK_INTERNAL) << typed;
    EXPECT_EQ(outside_read_file(s.book + "/held.png"), outside_png_of(4, 4)) << typed;
    EXPECT_EQ(outside_read_file(s.outside + "/keep.png"), "outside") << typed;
    EXPECT_FALSE(std::filesystem::exists(s.outside + "/new.png")) << typed;
  }
  // Both "../x" and "a/../../x" would land here, beside the book folder: the second enters a,
  // leaves it again and then leaves the book.
  EXPECT_FALSE(std::filesystem::exists(s.root.file("x")));
  // One report for each of the six refused targets.
  EXPECT_EQ(s.companion->messages.size(), 6u);
  // An inside name moves the file.
  s.relink("moved.png");
  // A file already inside is moved, so the old name is gone. This differs from bringing an outside
  // file in, where the original stays.
  EXPECT_FALSE(std::filesystem::exists(s.book + "/held.png"));
  EXPECT_EQ(outside_read_file(s.book + "/moved.png"), outside_png_of(4, 4));
}

TEST(ImageEditor, AMissingTargetKeepsThePreviousPicture) {
  Outside_Image_Scene s;
  const std::string picture = s.outside + "/photo.png";
  outside_write_file(picture, outside_png_of(6, 6));
  s.link_outside(picture);
  // Kept as an address to compare with later: the reload must leave this same image object in
  // place.
  KOI_Image *shown = s.draw()->get_HK_image();
  ASSERT_NE(shown, nullptr);
  // The file goes after the first load, so the reload has a valid link whose target is missing.
  std::filesystem::remove(picture);
  s.editor->HKE_reload_image();
  // Exactly one report, which also shows that the first load was silent.
  ASSERT_EQ(s.companion->messages.size(), 1u);
  EXPECT_EQ(s.companion->messages[0], "The image data at path: " + picture + " is not valid and will not be used.\n");
  EXPECT_EQ(s.draw()->get_HK_image(), shown);
  // The bytes the link held still make the picture.
  ASSERT_NE(s.link()->get_KOTN_link_data(), nullptr);
  // Type 3 is PNG, as the table of data types further down has it. The bytes the link kept are
  // thus still recognised as the picture's format, although the file is gone.
  EXPECT_EQ(HKE_image_data_type_of_bytes(s.link()->get_KOTN_link_data()->elements,
                                         s.link()->get_KOTN_link_data()->length),
            3u);
}

TEST(ImageEditor, OpacityTakesZeroToOneOnly) {
  struct Case {
    const char *typed;
    const char *message;  // nil: accepted
  } const cases[] = {
      {"1.01", "The image opacity (alpha) must be less than or equal to 1.\n"},
      {"-0.01", "The image opacity (alpha) must be greater than or equal to 0.\n"},
      {"abc", "The image opacity (alpha) must be a valid positive decimal number.\n"},
      {"0", nullptr},
      {"1", nullptr},
      {"0.25", nullptr},
  };
  for (const Case &c : cases) {
    // A new scene for each case, so the message count starts at zero and no opacity is left from
    // the case before.
    Outside_Image_Scene s;
    s.editor->KOT_attach_to_graphic(s.image.get());
    // 0.5 is none of the typed values, so a refused entry shows as an unchanged 0.5 and an
    // accepted one as a change.
    s.draw()->set_HK_image_alpha(0.5f);
    outside_type_into(s.alpha_field.get(), c.typed);
    s.editor->HKE_alpha_changed(s.alpha_field.get());
    if (c.message) {
      ASSERT_EQ(s.companion->messages.size(), 1u) << c.typed;
      EXPECT_EQ(s.companion->messages[0], c.message);
      // A refused entry is not clamped: 1.01 leaves 0.5, not 1. Likewise "abc" is reported and not
      // taken as 0.
      EXPECT_FLOAT_EQ(s.draw()->get_HK_image_alpha(), 0.5f) << c.typed;
    } else {
      EXPECT_TRUE(s.companion->messages.empty()) << c.typed;
      // Both ends of the range are accepted, as the cases "0" and "1" show.
      EXPECT_FLOAT_EQ(s.draw()->get_HK_image_alpha(), float(std::atof(c.typed))) << c.typed;
    }
  }
}

TEST(ImageEditor, AStepperPressAndReleaseIsOneEntry) {
  Outside_Image_Scene s;
  ZQ_Ref<HK_Stepper_Behavior> stepper(
      static_cast<HK_Stepper_Behavior *>((new HK_Stepper_Behavior)->HK_init_with_public_graphic(nullptr)));
  s.editor->alpha_stepper = stepper.get();
  s.editor->KOT_attach_to_graphic(s.image.get());
  KOT_Graphic_Edit *edit = s.image->get_KOT_edit_part();
  ASSERT_NE(edit, nullptr);
  // The count is taken after the attach, so the later check measures what the stepper events add.
  const uint32_t before = edit->KOT_history_step_count();
  // Press, two steps while held, release.
  const struct {
    uint32_t kind;
    double value;
    uint8_t shows_selection;
  } events[] = {{1, 0.3, 0}, {3, 0.35, 0}, {3, 0.4, 0}, {6, 0.45, 1}};
  for (const auto &event : events) {
    // The handler takes the phase of the press from the stepper as well as its value, so both are
    // set before each call.
    stepper->set_HK_event_kind(event.kind);
    stepper->set_HK_control_value(event.value);
    s.editor->HKE_alpha_changed(stepper.get());
    // The opacity follows during the hold too, so the picture changes live and not just at the
    // release.
    EXPECT_FLOAT_EQ(s.draw()->get_HK_image_alpha(), float(event.value)) << event.kind;
    // The selection is hidden from the press until the release, which shows it again.
    EXPECT_EQ(edit->get_KOT_does_show_selection(), event.shows_selection) << event.kind;
  }
  // Four values were applied, yet the history grew by one step, so a single undo step covers the
  // whole press.
  EXPECT_EQ(edit->KOT_history_step_count(), before + 1);
  // The tolerance is tighter than float precision: 0.45 stored as a float is off by about 1.2e-8.
  // The field therefore has to get the stepper's value and not the draw part's float.
  EXPECT_NEAR(s.alpha_field->KOI_double_value(), 0.45, 1e-9);
}

TEST(ImageEditor, DataTypesAndUploadWarnings) {
  EXPECT_EQ(HKE_image_data_type_of_path("photo.jpg"), 2u);
  struct Case {
    // The type number and the menu item are separate numberings: TIFF is type 1 but item 6, and
    // the internal cache is type 1001 but item 7.
    uint32_t type, item;
    const char *text, *warning;
  } const cases[] = {{0, 0, "No image type", "The image data is invalid."},
                     {1, 6, "TIFF image type", "TIFF data will not image in a web browser."},
                     {2, 2, "JPEG image type", nullptr},
                     {3, 4, "PNG image type", nullptr},
                     {4, 1, "GIF image type", "gif data will not image in a web browser."},
                     {5, 3, "PDF image type", "PDF data will not image in a web browser."},
                     {6, 5, "SVG image type", nullptr},
                     {1001, 7, "Internal cache", "The data will not image in a web browser."},
                     {77, 0, "No image type", "The data will not image in a web browser."}};
  for (const Case &c : cases) {
    EXPECT_STREQ(HKE_image_data_type_text(c.type), c.text) << c.type;
    EXPECT_EQ(HKE_image_data_type_item(c.type), c.item) << c.type;
    // Type 77 is unknown and falls back to item 0, which maps back to type 0, so the round trip
    // cannot hold for it.
    if (c.type != 77) {
      EXPECT_EQ(HKE_image_data_type_of_item(c.item), c.type) << c.type;
    }
    if (c.warning) {
      EXPECT_STREQ(HKE_image_upload_warning(c.type), c.warning) << c.type;
    }
    else EXPECT_EQ(HKE_image_upload_warning(c.type), nullptr) << c.type;
  }
}

// ---- Dynamic, adapter and palette inspectors ----

TEST(DynamicEditor, PagesFromLoadingThroughTheGalleriesToHelp) {
  // Page 0 loads, pages 1 to 13 are galleries and page 14 is the help.
  ASSERT_EQ(HKE_DYNAMIC_PAGE_COUNT, 15u);
  EXPECT_EQ(HKE_dynamic_page_title(0), "Load Graphic Bundle");
  EXPECT_EQ(HKE_dynamic_page_title(1), "Gallery: Simple Scalar Charts");
  EXPECT_EQ(HKE_dynamic_page_title(13), "Gallery: Network");
  EXPECT_EQ(HKE_dynamic_page_title(14), "Help");
  // Gallery numbers equal page numbers, so page 8 uses the layout ending in 8 and the gallery
  // named "Legends".
  EXPECT_EQ(HKE_dynamic_page_layout(8), "HKBE_Dynamic_Editor_Gallery8");
  EXPECT_EQ(HKE_dynamic_gallery_name(8), std::string("Legends"));
  Outside_Facility f;
  ZQ_Ref<HKE_Dynamic_Editor> editor(static_cast<HKE_Dynamic_Editor *>(
      (new HKE_Dynamic_Editor)->KOT_init_with_user_facility_index(f.facility.get(), 0)));
  editor->KOTN_load_preferences();
  HKE_Inspector_Tab_Host *host = editor->get_HKE_tab_host();
  ASSERT_NE(host, nullptr);
  ASSERT_NE(host->page_titles, nullptr);
  ASSERT_EQ(host->page_titles->length, 15u);
  for (uint32_t i = 0; i < 15; ++i) EXPECT_EQ(host->page_titles->elements[i]->KOF_utf8_value(), HKE_dynamic_page_title(i));
  // A missing list of tab titles counts as an empty one: the host gets page titles but no tabs.
  EXPECT_EQ(host->tab_titles ? host->tab_titles->length : 0u, 0u);
}

TEST(AdapterEditor, TheClassNameGivesTheKindAndMakesNothingUnregistered) {
  Outside_Facility f;
  ZQ_Ref<KOT_Graphic_Master> adapter(HK_Adapter_Graphic::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  ZQ_Ref<HKE_Adapter_Editor> editor(static_cast<HKE_Adapter_Editor *>(
      (new HKE_Adapter_Editor)->KOT_init_with_user_facility_index(f.facility.get(), 0)));
  ZQ_Ref<KOI_Text_Field> field = outside_make_field();
  editor->class_name_text_field = field.get();
  editor->KOT_attach_to_graphic(adapter.get());
  auto *source = static_cast<HK_Adapter_Source *>(adapter->source_part);
  // A facade exposing a view class gives 2; a kit class that is no
  // hostable view, an inspector class or an unknown name give 0.
  struct Case {
    std::string name;
    uint32_t kind;
  } const cases[] = {{"", 0}, {"KOI_Text_Field", 2}, {"KOI_Window", 0}, {"No_Such_View_Class", 0}, {"HKE_Layer_Editor", 0}};
  for (const Case &c : cases) {
    outside_type_into(field.get(), c.name);
    editor->HKE_class_name_changed(field.get());
    // The cases share one adapter, so the 0 for "KOI_Window" also shows that the 2 from the name
    // before it was taken back.
    EXPECT_EQ(source->get_HK_view_mode(), c.kind) << c.name;
    // The name is stored even when it gives no kind, so the typed text is not lost.
    EXPECT_EQ(KOF_text(source->get_HK_view_class_name()), c.name);
    // Without a page nothing is hosted, whatever the name.
    EXPECT_EQ(static_cast<HK_Adapter_Draw *>(adapter->draw_part)->get_HK_adapter_value(), nullptr) << c.name;
  }
  ZQ_Ref<KOF_String> unknown(KOF_new_string("No_Such_View_Class")), empty(KOF_new_string(""));
  ZQ_Autorelease_Scope scope;  // the problem text is autoreleased
  EXPECT_EQ(KOF_text(editor->HKE_class_name_problem(unknown.get())), "The class name is not available in this runtime.");
  // An empty name is no problem and gives null, although its kind is 0 just like that of an
  // unknown name.
  EXPECT_EQ(editor->HKE_class_name_problem(empty.get()), nullptr);
  editor->KOT_detach_from_graphic();
}

TEST(PaletteEditor, BooksOfTheFirstLocalisationThatHasAnyElseBase) {
  ZQ_Temporary_Folder root("hke_palette");
  // Writes an empty book at folder/name.zqibook under the root. The lambda must return nothing,
  // because ASSERT_TRUE leaves the function with a plain return.
  auto book = [&](const std::string &folder, const std::string &name) {
    std::filesystem::create_directories(root.file(folder));
    ZQ_Ref<KOF_String> path(KOF_new_string(root.file(folder + "/" + name + ".zqibook")));
    ZQ_Ref<KOT_Document_Folder> writer(static_cast<KOT_Document_Folder *>((new KOT_Document_Folder)->KOF_init()));
    writer->KOTN_set_book_path(path.get());
    ZQ_Ref<KOF_String> extension(KOF_new_string("zqibook"));
    ASSERT_TRUE(writer->KOTN_write_skeleton_extension(extension.get()));
  };
  // The English folder exists but holds just a plain folder, not a book. Existing is not enough
  // for a localisation to be chosen, so the search goes on to Base.
  std::filesystem::create_directories(root.file("en.lproj/notes"));
  book("Base.lproj", "Shapes");
  book("Base.lproj", "Arrows");
  ZQ_Ref<KOF_String_List> preferred((new KOF_String_List)->KOF_init());
  ZQ_Ref<KOF_String> english(KOF_new_string("en"));
  preferred->KOF_string_list_append_element(english.get());
  // "Base" is not among the preferred languages; it is reached as the fallback. The names come
  // back without the extension.
  ZQ_Ref<KOF_String_List> names(HKE_new_palette_book_names(root.path(), preferred.get()));
  ASSERT_EQ(names->length, 2u);
  std::vector<std::string> found = {KOF_text(names->elements[0]), KOF_text(names->elements[1])};
  // Sorted before comparing, so the test does not depend on the order in which the folder is read.
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"Arrows", "Shapes"}));
  book("en.lproj", "Local");
  ZQ_Ref<KOF_String_List> local(HKE_new_palette_book_names(root.path(), preferred.get()));
  // One English book is enough to hide both Base books: the localisations are not merged.
  ASSERT_EQ(local->length, 1u);
  EXPECT_EQ(KOF_text(local->elements[0]), "Local");
}

TEST(PaletteEditor, WithoutTheBundleItReportsAndHasNoPages) {
  Outside_Facility f;
  ZQ_Ref<EX_Palette_Editor> editor(static_cast<EX_Palette_Editor *>(
      (new EX_Palette_Editor)->KOT_init_with_user_facility_index(f.facility.get(), 0)));
  // This report goes to the standard error stream, not to the companion, so it is captured there.
  const std::string printed = stderr_of([&] { editor->KOTN_load_preferences(); });
  EXPECT_NE(printed.find("Collection can not be found.\n"), std::string::npos) << printed;
  HKE_Inspector_Tab_Host *host = editor->get_HKE_tab_host();
  // No host, a host without titles and an empty list of titles are all accepted as having no
  // pages.
  EXPECT_TRUE(!host || !host->page_titles || host->page_titles->length == 0);
}
