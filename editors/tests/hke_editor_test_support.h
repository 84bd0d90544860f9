// What the inspector tests on real pages share: an application companion
// that notes the messages it is asked to show, engine controls made
// without a template, and a book opened through the real decode.
#pragma once

#include "engine/documents/hk_graphic_document.h"
#include "engine/panels/hkfn_graphic_navigator.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "foundation/tests/support/zq_test_support.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/online/kot_application_companion.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <string>
#include <utility>
#include <vector>

// Notes the messages it is asked to show and where; answers an
// application edit object with the shared formatters.
class HKET_Editing_Companion : public KOT_Application_Companion_Interface {
  ZQ_DECLARE_CLASS(HKET_Editing_Companion)
 public:
  std::vector<std::pair<std::string, ZQ_Root *>> messages;
  ZQ_Ref<KOT_Application_Edit_Object> edit_object{
      static_cast<KOT_Application_Edit_Object *>((new KOT_Application_Edit_Object)->KOT_init_with_master(nullptr))};
  ZQ_Root *get_KOT_application_edit_object() override { return edit_object.get(); }
  void KOT_report_message_at_view(KOF_String *message, ZQ_Root *view) override {
    messages.emplace_back(KOF_text(message), view);
  }
};

// A companion of the application's own kind, which places messages at
// views and at engine-drawn controls apart: notes each with its place.
class HKET_Placing_Companion : public KOT_Application_Companion {
  ZQ_DECLARE_CLASS(HKET_Placing_Companion)
 public:
  std::vector<std::pair<std::string, ZQ_Root *>> view_messages, control_messages;
  ZQ_Ref<KOT_Application_Edit_Object> edit_object{
      static_cast<KOT_Application_Edit_Object *>((new KOT_Application_Edit_Object)->KOT_init_with_master(nullptr))};
  ZQ_Root *get_KOT_application_edit_object() override { return edit_object.get(); }
  void KOT_report_message_at_view(KOF_String *message, ZQ_Root *view) override {
    view_messages.emplace_back(KOF_text(message), view);
  }
  void KOT_report_message_at_control(KOF_String *message, ZQ_Root *control) override {
    control_messages.emplace_back(KOF_text(message), control);
  }
};

// An open graphic navigator that notes, for each refresh it is asked
// for, the display state it was left in ("4;" for a rows' refresh).
class HKET_Noting_Navigator : public HKFN_Graphic_Navigator {
  ZQ_DECLARE_CLASS(HKET_Noting_Navigator)
 public:
  std::string refreshes;
  uint8_t get_HKFN_is_shown() override { return 1; }
  void HK_clear_bounds() override { refreshes += std::to_string(display_state) + ";"; }
};

// An engine control (behaviour or qualifier) with no public graphic.
template <class T>
ZQ_Ref<T> make_behaviour() {
  return ZQ_Ref<T>(static_cast<T *>((new T)->HK_init_with_public_graphic(nullptr)));
}

// The book at `book` opened as a graphic document (nil when it is not
// one); what the decode says on stderr is kept out of the test's output.
inline ZQ_Ref<HK_Graphic_Document> open_book(const std::string &book) {
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(book.c_str());
  KOT_Document *opened = nullptr;
  stderr_of([&] { opened = KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5); });
  return ZQ_Ref<HK_Graphic_Document>(dynamic_cast<HK_Graphic_Document *>(opened));
}
