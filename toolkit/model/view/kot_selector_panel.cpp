#include "toolkit/model/view/kot_selector_panel.h"

#include "foundation/core/zq_method.h"
#include "toolkit/model/internal/kot_part_support.h"
#include "toolkit/model/view/internal/kot_view_support.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_view_master.h"

namespace {
constexpr const char *k_overload = "This method always needs to be overloaded.";
}  // namespace

ZQ_DEFINE_CLASS(KOT_Selector_Panel, ZQ_Root, {}, {})

KOT_Selector_Panel *KOT_Selector_Panel::KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager,
                                                                               uint32_t code) {
  ZQ_Root::KOF_init();
  presentation_style = 1;
  panel_state = 0;
  subject = nullptr;
  client = nullptr;
  variant = code;
  dismiss_kind = KOT_DISMISS_TRANSIENT;
  selector_manager = manager;
  return this;
}

KOT_Selector_Panel *KOT_Selector_Panel::KOF_init() { return KOT_init_with_selector_manager_variant(nullptr, 0); }

KOT_Selector_Panel::~KOT_Selector_Panel() {
  ZQ_RELEASE(component_registry);
  ZQ_RELEASE(controls_context);
  ZQ_RELEASE(presenter);
}

uint8_t KOT_Selector_Panel::get_KOT_is_presented() {
  kot_report_overload(ZQ_SEL("get_KOT_is_presented"), this, k_overload);
  return 0;
}

void KOT_Selector_Panel::KOT_close_panel() { kot_report_overload(ZQ_SEL("KOT_close_panel"), this, k_overload); }

void KOT_Selector_Panel::KOT_hide_panel() { kot_report_overload(ZQ_SEL("KOT_hide_panel"), this, k_overload); }

uint8_t KOT_Selector_Panel::KOT_update_placement() {
  kot_report_overload(ZQ_SEL("KOT_update_placement"), this, k_overload);
  return 0;
}

uint32_t KOT_Selector_Panel::KOT_take_dismissal_count() {
  kot_report_overload(ZQ_SEL("KOT_take_dismissal_count"), this, k_overload);
  return 0;
}

ZQ_Root *KOT_Selector_Panel::KOT_object_with_registration_name(KOF_String *) {
  kot_report_overload(ZQ_SEL("KOT_object_with_registration_name:"), this, k_overload);
  return nullptr;
}

uint8_t KOT_Selector_Panel::KOT_commit_editing() {
  kot_report_overload(ZQ_SEL("KOT_commit_editing"), this, k_overload);
  return 0;
}

void KOT_Selector_Panel::KOT_prepare_for_reuse() {}

void KOT_Selector_Panel::KOT_forget_panel() {
  if (client) {
    kot_view_send_object(client, "HK_forget_selector:", this);
  } else if (auto *view = dynamic_cast<KOT_View_Master *>(subject)) {
    if (KOT_Page_Layer *page = view->get_KOT_page_layer()) page->HK_forget_selector(this);
  }
  subject = nullptr;
  client = nullptr;
}

void KOT_Selector_Panel::KOT_broadcast_color_state(ZQ_Root *) {}
