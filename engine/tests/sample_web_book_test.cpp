// The sample web book: written and read back, its page holds the label, the
// shape and the toggle button; the page routes events through the layer's
// public object once shown, and a press and release over the button switch
// it on, showing its second face, and a second click switches it off.
#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/public/hk_sample_web_book.h"
#include "engine/hk_library.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/public/zqpublic_controls.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <string>

namespace sample_web_book_test {

// Plays a user's clicks on the sample web book: the book is written, decoded and shown, then mouse
// records made by hand go to the edit part of the page's active layer, and the button's behaviour
// object is read after each click. The behaviour is reached from the button graphic through its
// script part and public object. Its state carries over from one click to the next, so the two
// rounds cannot change places. The struct here saves the run mode when it is built and puts it
// back when destroyed, so it has to be built before the test sets a mode of its own.
struct Web_Book_Run_Mode {
  int32_t mode = KOT_run_mode();
  ~Web_Book_Run_Mode() { KOT_set_run_mode(mode); }
};

// Makes a single-click record at the given point. No conversion happens here, so the point must
// already be in the view's coordinates. The returned ref owns the record.
ZQ_Ref<KOT_Event_Record> web_book_event(uint32_t type, KOG_Point at) {
  ZQ_Ref<KOT_Event_Record> event((new KOT_Event_Record)->KOF_init());
  event->type = type;
  event->location = KOT_Point{at.x, at.y};
  event->click_count = 1;
  return event;
}

// A missing graphic, or one without a draw part, counts as not drawing. Since each face is
// expected to draw in one of the two rounds, a missing face still fails the test.
bool web_book_draws(KOT_Graphic_Master *graphic) {
  return graphic && graphic->draw_part && graphic->draw_part->get_KOT_does_draw();
}

TEST(SampleWebBook, ReadBackItsToggleButtonSwitchesItsFaceOnEachClick) {
  Shared_Facility_Scope shared;
  // Declared before the library is initialized and the mode is set to 1, so it saves the mode from
  // before both.
  Web_Book_Run_Mode mode_back;
  Quiet_Log quiet;
  Console_Reports reports;
  ZQ_Temporary_Folder folder{"sample_web_book"};
  HK_initialize_library(1, 1);
  KOT_set_run_mode(1);
  Backstore_Folder backstore(folder.path());
  const std::string book = folder.file("sample_web.zqibook");
  ZQ_Ref<KOF_String> path(KOF_new_string(book));
  ASSERT_EQ(HK_write_sample_web_book(path.get()), 1);
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(book.c_str());
  ZQ_Ref<HK_Graphic_Document> document(
      dynamic_cast<HK_Graphic_Document *>(KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5)));
  ASSERT_NE(document.get(), nullptr);
  document->KOTN_show_page(1);
  auto *view = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
  ASSERT_NE(view, nullptr);
  KOT_Page_Layer *page = view->get_KOT_page_layer();
  EXPECT_EQ(page->get_KOT_does_use_event_qualifiers(), 1);
  auto *layer = dynamic_cast<HK_Layer *>(page->get_KOT_active_layer());
  ASSERT_NE(layer, nullptr);
  // The label, the shape and the button, in that order.
  HK_Graphic_List *graphics = layer->get_HK_graphic_list();
  // Fatal, as indexes 0 and 2 are used below.
  ASSERT_EQ(graphics->get_HK_graphic_count(), 3u);
  auto *label = dynamic_cast<HK_Label *>(graphics->HK_graphic_at_index(0));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(static_cast<HK_Label_Source *>(label->source_part)->get_HK_text()->KOF_utf8_value(),
            HK_SAMPLE_WEB_LABEL_TEXT);
  KOT_Graphic_Master *button = graphics->HK_graphic_at_index(2);
  auto *control = dynamic_cast<ZQPUBLIC_Button *>(button->get_KOT_script_part()->get_KOT_public_object());
  ASSERT_NE(control, nullptr);
  // Shown, the page made the button's behaviour.
  auto *behaviour = dynamic_cast<HK_Button_Behavior *>(control->get_HK_control_behavior());
  ASSERT_NE(behaviour, nullptr);
  EXPECT_EQ(behaviour->get_HK_appearance_kind(), HK_BUTTON_TWO_FACES);
  auto *edit = dynamic_cast<HK_Layer_Edit *>(layer->edit_part);
  ASSERT_NE(edit, nullptr);
  // Shown, the page's layer answers events through its public object.
  EXPECT_EQ(edit->get_HK_event_qualifier(), layer->get_KOT_script_part()->get_KOT_public_object());
  // The middle of the button in the layer's coordinates: with X 100 and width 80 it would be 140.
  // This keeps the click away from the edges, where rounding in the conversion could matter.
  KOG_Point at{HK_SAMPLE_WEB_BUTTON_X + HK_SAMPLE_WEB_BUTTON_WIDTH / 2,
               HK_SAMPLE_WEB_BUTTON_Y + HK_SAMPLE_WEB_BUTTON_HEIGHT / 2};
  // The conversion changes the point in place. Without a coordinate mapping the layer's
  // coordinates are used as they stand.
  if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(layer->draw_part); draw && draw->coordinate_mapping)
    draw->coordinate_mapping->HK_point_to_view(&at);
  auto *host = dynamic_cast<KOI_View *>(page->get_KOT_host_view());
  ASSERT_NE(host, nullptr);
  for (uint8_t expected : {uint8_t(1), uint8_t(0)}) {
    // Both the page's requests and the view's flag are cleared in each round; otherwise the flag
    // left by the first click would satisfy the redraw check of the second.
    page->KOT_reset_display_requests();
    host->KOI_does_need_displayed = 0;
    ZQ_Ref<KOT_Event_Record> down = web_book_event(KOT_EVENT_LEFT_MOUSE_DOWN, at);
    edit->KOT_window_mouse_down_using_record(down.get());
    ZQ_Ref<KOT_Event_Record> up = web_book_event(KOT_EVENT_LEFT_MOUSE_UP, at);
    edit->KOT_window_mouse_up_using_record(up.get());
    // Read only after the release, when the click is complete: 1 after the first round, 0 after
    // the second.
    EXPECT_EQ(behaviour->get_HK_state(), expected);
    EXPECT_EQ(web_book_draws(behaviour->get_HK_second_face()), expected == 1);
    EXPECT_EQ(web_book_draws(behaviour->get_HK_first_face()), expected == 0);
    // The page asks its view to draw the button again.
    EXPECT_EQ(host->KOI_does_need_displayed, 1) << (button->widget != nullptr) << (layer->widget != nullptr);
  }
}

}  // namespace sample_web_book_test
