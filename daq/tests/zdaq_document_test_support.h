// What the strip-chart document tests share: the sample strip-chart book
// opened under a shared acquisition facility in run mode 1, and alert and
// information panels that load nothing and record what they were given.
#pragma once

#include "daq/records/zdaq_acquisition_records.h"
#include "daq/records/zdaq_preferences_archive.h"
#include "daq/strip/zdaq_user_facilities.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_strip_chart_book.h"
#include "engine/graphs/hk_multiple_coordinate_graph.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zdaq_document_test {

// What the recording panels were last given, shared by the test's panels.
struct Zdaqt_Panel_Log {
  int alerts_shown = 0;
  int notes_shown = 0;
  int notes_closed = 0;
  bool alert_showing = false;
  std::string title, message;
  std::vector<std::string> buttons;
  ZQ_Root *target = nullptr;
};
inline Zdaqt_Panel_Log &zdaqt_panels() {
  static Zdaqt_Panel_Log log;
  return log;
}

inline std::string zdaqt_text(KOF_Widestring *text) { return text ? text->KOF_utf8_value() : std::string(); }

class ZDAQT_Alert_Panel : public KOT_Alert_Selector {
  ZQ_DECLARE_CLASS(ZDAQT_Alert_Panel)
 public:
  ZDAQT_Alert_Panel *KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager, uint32_t code) override {
    KOT_Selector_Panel::KOT_init_with_selector_manager_variant(manager, code);
    return this;
  }
  void KOT_update_labels() override {}
  uint8_t KOT_present_at_graphic_in_view(ZQ_Root *, ZQ_Root *) override {
    Zdaqt_Panel_Log &log = zdaqt_panels();
    ++log.alerts_shown;
    log.alert_showing = true;
    log.title = zdaqt_text(title_string);
    log.message = zdaqt_text(message_string);
    log.buttons.clear();
    for (KOF_Widestring *b : {first_button_title, second_button_title, third_button_title})
      if (b && b->length) log.buttons.push_back(zdaqt_text(b));
    return 1;
  }
  uint8_t KOT_is_presented() override { return zdaqt_panels().alert_showing ? 1 : 0; }
};

class ZDAQT_Note_Panel : public KOT_Information_Selector {
  ZQ_DECLARE_CLASS(ZDAQT_Note_Panel)
 public:
  ZDAQT_Note_Panel *KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager, uint32_t code) override {
    KOT_Selector_Panel::KOT_init_with_selector_manager_variant(manager, code);
    return this;
  }
  uint8_t KOT_present_at_event(KOT_Event_Record *) override {
    Zdaqt_Panel_Log &log = zdaqt_panels();
    ++log.notes_shown;
    log.title = zdaqt_text(title_string);
    log.message = zdaqt_text(message_string);
    return 1;
  }
  void KOT_close_panel() override { ++zdaqt_panels().notes_closed; }
};

// An answer record with the chosen button (0: dismissed without one).
inline ZQ_Ref<KOT_Answer_Callback> zdaqt_answer(uint32_t button) {
  ZQ_Ref<KOT_Answer_Callback> answer(static_cast<KOT_Answer_Callback *>((new KOT_Answer_Callback)->KOF_init()));
  answer->set_KOT_result_code(button);
  return answer;
}

// The sample strip-chart book written into a temporary folder and opened
// under a shared acquisition facility (kind 1) in run mode 1, with the
// recording panels installed.
struct Zdaqt_Book_Fixture : ::testing::Test {
  Shared_Facility_Scope shared;
  int32_t run_mode = KOT_run_mode();
  Quiet_Log quiet;
  Console_Reports reports;
  ZQ_Temporary_Folder folder{"zdaq_documents"};
  Backstore_Folder backstore{folder.path()};
  std::string book;
  // The page's selector manager, as a window gives a shown document one.
  ZQ_Ref<KOT_Selector_Manager> manager{(new KOT_Selector_Manager)->KOF_init()};
  ZQ_Ref<HK_Graphic_Document> document;
  HK_Multiple_Coordinate_Graph *graph = nullptr;
  KOT_User_Facility *before = nullptr;

  void SetUp() override {
    KOT_set_run_mode(1);
    before = KOT_User_Facility::get_KOT_shared_user_facility();
    if (before) KOT_User_Facility::KOT_shared_user_facility_of_class_kind(nullptr, KOT_FACILITY_FORGET_SHARED);
    KOT_User_Facility::KOT_shared_user_facility_of_class_kind(ZDAQ_DAQ_User_Facilities::KOF_class_record(), 1);
    KOT_Alert_Selector::set_KOT_implementation_class(ZDAQT_Alert_Panel::KOF_class_record());
    KOT_Information_Selector::set_KOT_implementation_class(ZDAQT_Note_Panel::KOF_class_record());
    zdaqt_panels() = Zdaqt_Panel_Log{};
    book = folder.file("strip.zqibook");
    ZQ_Ref<KOF_String> path(KOF_new_string(book));
    ASSERT_EQ(HK_write_sample_strip_chart_book(path.get()), 1);
    open();
  }
  void TearDown() override {
    graph = nullptr;
    document = ZQ_Ref<HK_Graphic_Document>();
    KOT_Alert_Selector::set_KOT_implementation_class(nullptr);
    KOT_Information_Selector::set_KOT_implementation_class(nullptr);
    KOT_User_Facility *made = KOT_User_Facility::get_KOT_shared_user_facility();
    // The books opened go with the facility that keeps them.
    if (made)
      for (KOT_Document_Manager_Interface *manager : {made->get_KOT_document_manager(), made->get_KOT_plain_document_manager(),
                                                      made->get_KOT_prototype_document_manager()})
        if (manager) manager->KOTN_release_all_documents();
    KOT_User_Facility::KOT_shared_user_facility_of_class_kind(nullptr, KOT_FACILITY_FORGET_SHARED);
    if (made) made->KOF_release();
    (void)before;
    KOT_set_run_mode(run_mode);
  }

  // (Re)opens the book; the graph is the page's strip chart.
  void open() {
    graph = nullptr;
    document = ZQ_Ref<HK_Graphic_Document>();
    ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
    file->KOF_set_path_text(book.c_str());
    document = ZQ_Ref<HK_Graphic_Document>(
        dynamic_cast<HK_Graphic_Document *>(KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5)));
    ASSERT_NE(document.get(), nullptr);
    auto *view = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
    ASSERT_NE(view, nullptr);
    view->get_KOT_page_layer()->set_KOT_selector_manager(manager.get());
    auto *overlay = dynamic_cast<HK_Layer *>(view->get_KOT_page_layer()->get_KOT_active_layer());
    ASSERT_NE(overlay, nullptr);
    graph = dynamic_cast<HK_Multiple_Coordinate_Graph *>(overlay->get_HK_graphic_list()->HK_graphic_at_index(0));
    ASSERT_NE(graph, nullptr);
  }
  void save() {
    ZQ_Ref<KOF_String> path(KOF_new_string(book));
    document->KOTN_mark_all_pages_changed(0);
    ASSERT_EQ(document->KOTN_write_document_to(path.get()), 1);
  }
};

}  // namespace zdaq_document_test
