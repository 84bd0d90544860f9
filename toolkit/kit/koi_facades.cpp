/*
 * Creates the shared colour panel and page layout on first request, and runs page setup for a
 * print info object. Objects held by a notification or a page layout are retained on setting and
 * released when replaced or when the holder is destroyed.
 */
#include "toolkit/kit/koi_facades.h"

#include <atomic>

#include "foundation/core/zq_method.h"
#include "platform/ui/panels/zqp_file_panel.h"
#include "toolkit/coding/kot_once.h"

namespace {
KOT_Once facades_once("KOI_Facades");
}  // namespace

extern "C" void KOI_facades_class_setup(int32_t command) {
  if (command == 1) KOT_run_once(facades_once, [] {});
}

ZQ_DEFINE_CLASS(KOI_Panel, KOI_Window, {}, {})

KOI_Panel *KOI_Panel::KOF_init() {
  KOI_Window::KOF_init();
  return this;
}

ZQ_Class *KOI_Panel::KOI_exposed_class() { return KOF_class_record(); }

ZQ_DEFINE_CLASS(KOI_Color_Panel, KOI_Panel, {}, {})

KOI_Color_Panel *KOI_Color_Panel::KOF_init() {
  KOI_Panel::KOF_init();
  return this;
}

ZQ_Class *KOI_Color_Panel::KOI_exposed_class() { return KOF_class_record(); }

namespace {
// A local static, so the pointer is ready at the first call whatever the order of static set-up
// across files.
std::atomic<KOI_Color_Panel *> &facades_shared_color_panel() {
  static std::atomic<KOI_Color_Panel *> shared{nullptr};
  return shared;
}
}  // namespace

KOI_Color_Panel *KOI_Color_Panel::KOI_shared() {
  // The language runs this initialiser once, even with several threads asking, and the store lets
  // KOI_does_shared_exist see the panel.
  static KOI_Color_Panel *const panel = [] {
    KOI_Color_Panel *made = (new KOI_Color_Panel)->KOF_init();
    facades_shared_color_panel().store(made);
    return made;
  }();
  return panel;
}

// Reads the pointer without creating a panel, so it gives 0 until KOI_shared has run.
uint8_t KOI_Color_Panel::KOI_does_shared_exist() { return facades_shared_color_panel().load() ? 1 : 0; }

ZQ_DEFINE_CLASS(KOI_Notification, KOI_Object, {}, {})

KOI_Notification *KOI_Notification::KOF_init() {
  KOI_Object::KOF_init();
  return this;
}

KOI_Notification::~KOI_Notification() { ZQ_RELEASE(KOI_object); }

void KOI_Notification::set_KOI_object(ZQ_Root *value) {
  // Retain comes first: setting the same object again must not drop its last reference.
  if (value) value->KOF_retain();
  if (KOI_object) KOI_object->KOF_release();
  KOI_object = value;
}

ZQ_Class *KOI_Notification::KOI_exposed_class() { return KOF_class_record(); }

ZQ_DEFINE_CLASS(KOI_Page_Layout, KOI_Object, {}, {})

KOI_Page_Layout *KOI_Page_Layout::KOF_init() {
  KOI_Object::KOF_init();
  return this;
}

ZQ_Class *KOI_Page_Layout::KOI_exposed_class() { return KOF_class_record(); }

KOI_Page_Layout::~KOI_Page_Layout() { ZQ_RELEASE(KOI_accessory_view); }

void KOI_Page_Layout::set_KOI_accessory_view(ZQ_Root *value) {
  if (value) value->KOF_retain();
  if (KOI_accessory_view) KOI_accessory_view->KOF_release();
  KOI_accessory_view = value;
}

KOI_Page_Layout *KOI_Page_Layout::KOI_shared_page_layout() {
  static KOI_Page_Layout *const layout = (new KOI_Page_Layout)->KOF_init();
  return layout;
}

uint8_t KOI_Page_Layout::KOI_acquire_attributes_for_print_information_target(ZQ_Root *print_info, ZQ_Root *target) {
  // The print info lives in the documents layer; it is reached by name.
  if (print_info) print_info->KOF_perform_selector(ZQ_SEL("KOT_make_system_print_info"));
  uint8_t accepted = ZQP_page_layout_run_modal() == ZQP_FILE_PANEL_OK ? 1 : 0;
  if (accepted && print_info) print_info->KOF_perform_selector(ZQ_SEL("KOT_take_system_print_info"));
  if (target) {
    // The call takes addresses of arguments; "vC" stands for no result and one unsigned char,
    // matching accepted.
    void *args[] = {&accepted};
    target->KOF_perform_selector_with_arguments(ZQ_SEL("KOT_page_layout_did_end:"), "vC", args, nullptr);
  }
  return accepted;
}

