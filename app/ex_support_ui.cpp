/*
 * Shows the support sheet and carries out its buttons. EX_new_support_ui loads the interface with
 * the new object as owner; EX_show_support then picks the front window and EX_check_show_support
 * either begins the sheet on it or arms a one-shot timer that calls the check again. The buttons
 * end the sheet through EX_prep_for_external_action before they open a link or manual, and the end
 * of the sheet calls EX_finish_support_with_alert_result, which gives up the object's own
 * reference. A button method therefore has to reckon with the object going away once the sheet has
 * ended.
 */
#include "app/ex_support_ui.h"

#include "app/ex_app_menu_ui.h"
#include "app/ex_general_preferences.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_preferences.h"
#include "platform/ui/workspace/zqp_workspace.h"
#include "tasks/windows/ex_tasks_ui.h"
#include "tasks/windows/ex_tool_controls.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_web_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/kit/kot_layout_reader.h"
#include "toolkit/kit/kot_run_loop.h"
#include "toolkit/online/kot_manual_page_locator.h"
#include "toolkit/online/kot_online_addresses.h"

#include <cstdlib>

ZQ_DEFINE_CLASS(EX_Support_UI, ZQ_Root, {}, {})

namespace {

constexpr const char *EX_SUPPORT_PRODUCT = "Quorvel";
constexpr KOF_Time_Value EX_SUPPORT_RETRY_INTERVAL = {1, 0};

// Reads the retry setting and falls back to EX_SUPPORT_WINDOW_RETRIES unless the whole text is a
// number from 1 to 100000. "45" gives 45; "45s" leaves end on the "s" and gives 30; "0" gives 30;
// "-1" wraps to a huge unsigned value in strtoul and so gives 30 too.
uint32_t ex_support_retry_limit() {
  ZQ_Ref<KOF_String> key(KOF_new_string("EX_support_window_retries"));
  ZQ_Ref<KOF_String> value((new KOF_String)->KOF_init());
  KOF_Preferences::get_KOF_standard_preferences()->KOF_get_string_for_key(value.get(), key.get());
  const std::string text = KOF_text(value.get());
  char *end = nullptr;
  const unsigned long limit = text.empty() ? 0 : std::strtoul(text.c_str(), &end, 10);
  return text.empty() || !end || *end || limit == 0 || limit > 100000 ? EX_SUPPORT_WINDOW_RETRIES
                                                                       : static_cast<uint32_t>(limit);
}

// The mail address in force: its setting, else (for support) the suite's
// support address where a deployment set one; "" for none.
std::string ex_support_mail_address(const EX_Maker_Address &address, bool suite_support) {
  // The maker's own setting comes first. The suite's address is asked for only when that is empty
  // and the caller allows it, which the support mail does and the sales mail does not.
  std::string text = EX_maker_address(address);
  if (text.empty() && suite_support) {
    ZQ_Ref<KOF_String> suite(KOT_new_set_online_address(KOT_ADDRESS_SUPPORT_MAIL));
    if (suite) text = KOF_text(suite.get());
  }
  return text;
}

// A new mail link to the address, or nil without one.
KOF_String *ex_support_link(const std::string &address, const char *subject, const char *greeting,
                            const char *closing) {
  if (address.empty()) return nullptr;
  std::string link;
  link.reserve(256);
  // The pieces are joined as they stand, with no escaping here, so subject, greeting and closing
  // must arrive percent-encoded: %20 for a space, %0A for a line break. A product name with a
  // space would need the same.
  link += "mailto:" + address + "?subject=" + subject + EX_SUPPORT_PRODUCT + "&body=" + greeting +
          "Reference%20(Required%20Information,%20Do%20Not%20Remove):%0A" + "%20%20%20%20Product%20Name:%20" +
          EX_SUPPORT_PRODUCT + "%0A" + closing;
  return KOF_new_string(link);
}

void ex_support_open(KOF_String *link) {
  // Only the addresses the desktop may open.
  if (!link || !KOT_Web_Navigation_Delegate::KOT_url_may_open(link)) return;
  KOT_Copy_Service_Contents_File::get_KOT_shared_copy_contents_file()->KOT_open_url(link);
}

void ex_support_open_page(const EX_Maker_Address &address) {
  ZQ_Ref<KOF_String> link(KOF_new_string(EX_maker_address(address)));
  ex_support_open(link.get());
}

// The buttons of the view and its subviews that send the action are
// shown or hidden.
void ex_support_show_buttons(KOI_View *view, ZQ_Selector action, bool shown) {
  if (!view) return;
  // Matches by action, not by title or tag, so each button wired to the selector follows the
  // address, at whatever depth. The view itself is tested first, then its subviews by recursion; a
  // hidden view is still searched.
  if (auto *control = dynamic_cast<KOI_Control *>(view); control && control->get_KOI_action() == action)
    control->set_KOI_is_hidden(shown ? 0 : 1);
  for (uint32_t i = 0; i < view->KOI_subviews_count(); ++i) ex_support_show_buttons(view->KOI_view_at_index(i), action, shown);
}

// A mail button of the sheet shows only while its address is set.
void ex_support_show_mail_buttons(KOI_Window *window) {
  // Without a window the content is null, and the walks below return at once.
  KOI_View *content = window ? window->get_KOI_content_view() : nullptr;
  ex_support_show_buttons(content, ZQ_SEL("EX_email_support:"), !ex_support_mail_address(EX_SUPPORT_MAIL, true).empty());
  ex_support_show_buttons(content, ZQ_SEL("EX_email_sales:"), !ex_support_mail_address(EX_SALES_MAIL, false).empty());
}

EX_Chart_Tasks_UI *ex_support_chart_tasks() { return EX_General_Preferences::EX_shared_preferences()->EX_chart_tasks_ui(); }

}  // namespace

EX_Support_UI *EX_Support_UI::KOF_init() {
  ZQ_Root::KOF_init();
  EX_window = nullptr;
  EX_master_window = nullptr;
  return this;
}

EX_Support_UI::~EX_Support_UI() {
  // The timer goes before the driver that made it, so it cannot fire into a destroyed object.
  drop_retry_timer();
  ZQ_RELEASE(retry_driver);
  ZQ_RELEASE(EX_window);
}

void EX_Support_UI::set_EX_window(KOI_Window *value) {
  if (value == EX_window) return;
  if (value) value->KOF_retain();
  ZQ_RELEASE(EX_window);
  EX_window = value;
}

EX_Support_UI *EX_Support_UI::EX_new_support_ui() {
  // The sheet is a window of the window layer, which shows sheets; its
  // buttons are the tasks' native ones.
  KOT_register_layout_window_class(KOT_Platform_Window::KOF_class_record());
  EX_register_tool_control_classes();
  // The reference from this creation is the object's own. It is released when the sheet ends or
  // when the retries run out, so a caller must not release it as well.
  auto *support = static_cast<EX_Support_UI *>((new EX_Support_UI)->KOF_init());
  KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility();
  ZQ_Ref<KOF_String> bundle(KOF_new_string("Quorvel_Zentrac"));
  if (KOT_Bundle_Loader *loader = facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr)
    loader->KOT_load_nib_named_characters_owner("EX_Support_UI", support);
  return support;
}

KOF_String *EX_Support_UI::EX_new_support_mail_link() {
  // The flag true lets the suite's support address stand in when the maker has set none; the sales
  // link below passes false and is then null.
  return ex_support_link(ex_support_mail_address(EX_SUPPORT_MAIL, true), "Technical%20Support%20For%20", "Dear%20ZQI%20Technical%20Support,%0A%0A",
                         "%0AI%20require%20the%20following%20support:%0A%0A");
}

KOF_String *EX_Support_UI::EX_new_sales_mail_link() {
  return ex_support_link(ex_support_mail_address(EX_SALES_MAIL, false), "Sales%20For%20", "Dear%20ZQI%20Sales,%0A%0A",
                         "%0ARe:%20The%20following%20sales%20question:%0A%0A");
}

void EX_Support_UI::EX_show_support() {
  EX_master_window = EX_App_Menu_UI::EX_front_window();
  EX_check_show_support(nullptr);
}

void EX_Support_UI::drop_retry_timer() {
  if (!retry_timer) return;
  // Invalidated before the release, so that it no longer calls back, and set to null so that a
  // second call does nothing.
  retry_timer->KOF_invalidate();
  retry_timer->KOF_release();
  retry_timer = nullptr;
}

void EX_Support_UI::EX_check_show_support(ZQ_Root *) {
  // Drops the timer that led to this call, if one did; the one-shot timer is spent, and a further
  // wait makes a new one.
  drop_retry_timer();
  if (EX_master_window) {
    // The mail buttons as the addresses are now.
    ex_support_show_mail_buttons(EX_window);
    if (EX_window)
      EX_master_window->KOI_begin_sheet_target_action_context(EX_window, this,
                                                              ZQ_SEL("EX_finish_support_with_alert_result:"), nullptr);
    return;
  }
  // The count goes up before the comparison: with a limit of 30, calls 1 to 30 each arm a timer of
  // one second and the 31st gives up. As the limit is at least 1, the first call does not release
  // the object.
  if (++tries > ex_support_retry_limit()) {
    KOF_console_printf("The support window found no window to show on.\n");
    // This can destroy the object, so no member may be touched after it.
    KOF_release();  // the object's own reference
    return;
  }
  // The driver is made on the first wait and kept for the later ones; the destructor releases it.
  if (!retry_driver) retry_driver = (new KOT_Run_Loop_Driver)->KOF_init();
  retry_timer = retry_driver->KOT_add_timer_interval_target_action_argument_repeats(
      EX_SUPPORT_RETRY_INTERVAL, this, ZQ_SEL("EX_check_show_support:"), nullptr, 0);
}

// The answer belongs to the sheet's end: only this object's own reference
// is released.
void EX_Support_UI::EX_finish_support_with_alert_result(ZQ_Root *) { KOF_release(); }

void EX_Support_UI::EX_prep_for_external_action() {
  // Ending the sheet leads to EX_finish_support_with_alert_result and its release. Callers that go
  // on afterwards either hold a reference or use locals alone.
  if (EX_master_window && EX_window) EX_master_window->KOI_end_sheet(EX_window);
}

void EX_Support_UI::EX_cancel(ZQ_Root *) { EX_prep_for_external_action(); }

void EX_Support_UI::EX_goto_product_web_page(ZQ_Root *) {
  // The comma expression retains first and then hands that reference to the holder, which releases
  // it on return. The object thus stays until the end of the method even when ending the sheet
  // drops its own reference.
  ZQ_Ref<EX_Support_UI> held((KOF_retain(), this));
  EX_prep_for_external_action();
  ex_support_open_page(EX_PRODUCT_PAGE);
}

void EX_Support_UI::EX_goto_zqi_web_site(ZQ_Root *) {
  ZQ_Ref<EX_Support_UI> held((KOF_retain(), this));
  EX_prep_for_external_action();
  ex_support_open_page(EX_HOME_PAGE);
}

void EX_Support_UI::EX_email_support(ZQ_Root *) {
  // The link is built before the sheet ends and kept in a local, so nothing after that point needs
  // this object. With no address the link is null and ex_support_open ignores it.
  ZQ_Ref<KOF_String> link(EX_new_support_mail_link());
  EX_prep_for_external_action();
  ex_support_open(link.get());
}

void EX_Support_UI::EX_email_sales(ZQ_Root *) {
  ZQ_Ref<KOF_String> link(EX_new_sales_mail_link());
  EX_prep_for_external_action();
  ex_support_open(link.get());
}

void EX_Support_UI::EX_show_quorvel_builder_user_manual(ZQ_Root *) {
  // The front window is looked up while the sheet is still up, and the manual is shown with that
  // window after the sheet has ended.
  KOI_Window *window = EX_App_Menu_UI::EX_front_window();
  EX_prep_for_external_action();
  if (KOT_Manual_Page_Locator *locator = KOT_Manual_Page_Locator::get_KOT_shared_manual_page_locator())
    locator->KOT_show_manual(window);
}

void EX_Support_UI::EX_show_quorvel_code_reference_manual(ZQ_Root *) {
  // The tasks interface is fetched into a local first, for the same reason as the mail link: no
  // member is read after the sheet ends.
  EX_Chart_Tasks_UI *tasks = ex_support_chart_tasks();
  EX_prep_for_external_action();
  if (tasks) tasks->EX_show_quorvel_code_reference_manual(nullptr);
}

void EX_Support_UI::EX_show_graph_user_manual(ZQ_Root *) {
  EX_Chart_Tasks_UI *tasks = ex_support_chart_tasks();
  EX_prep_for_external_action();
  if (tasks) tasks->EX_show_graph_user_manual(nullptr);
}
