#include "toolkit/kit/koi_facades.h"

#include <atomic>

#include "foundation/core/zq_method.h"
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
std::atomic<KOI_Color_Panel *> &facades_shared_color_panel() {
  static std::atomic<KOI_Color_Panel *> shared{nullptr};
  return shared;
}
}  // namespace

KOI_Color_Panel *KOI_Color_Panel::KOI_shared() {
  static KOI_Color_Panel *const panel = [] {
    KOI_Color_Panel *made = (new KOI_Color_Panel)->KOF_init();
    facades_shared_color_panel().store(made);
    return made;
  }();
  return panel;
}

uint8_t KOI_Color_Panel::KOI_does_shared_exist() { return facades_shared_color_panel().load() ? 1 : 0; }

ZQ_DEFINE_CLASS(KOI_Notification, KOI_Object, {}, {})

KOI_Notification *KOI_Notification::KOF_init() {
  KOI_Object::KOF_init();
  return this;
}

ZQ_Class *KOI_Notification::KOI_exposed_class() { return KOF_class_record(); }

ZQ_DEFINE_CLASS(KOI_Page_Layout, KOI_Object, {}, {})

KOI_Page_Layout *KOI_Page_Layout::KOF_init() {
  KOI_Object::KOF_init();
  return this;
}

ZQ_Class *KOI_Page_Layout::KOI_exposed_class() { return KOF_class_record(); }

