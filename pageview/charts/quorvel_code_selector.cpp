/*
 * Keeps two process-wide selectors, one for an information panel and one for a data-entry panel,
 * and drives whichever panel the page layer's selector manager supplies. Set-up stores the view
 * and target and picks the panel; later calls branch on that panel's dynamic type, so the same
 * forwarding and updating methods serve both kinds. Text the user enters comes back through the
 * completion callbacks and goes on to the target by operation name. Set-up has to come first,
 * since without a panel the text calls do nothing.
 */
#include "pageview/charts/quorvel_code_selector.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panel.h"

#include <mutex>

namespace {

// The shared panels' selectors, made once per process, and the current one.
QuorvelCodeSelector *qc_information_selector = nullptr;
QuorvelCodeSelector *qc_modify_selector = nullptr;
// Points at one of the two selectors above or is null. The two entry functions set it; dismissal
// and the completion callbacks clear it.
QuorvelCodeSelector *qc_current_selector = nullptr;
// The panels' variant.
constexpr uint32_t qc_panel_variant = 1;

// The slot is a reference, so the first call fills the global itself and later calls return the
// same object.
QuorvelCodeSelector *qc_shared(QuorvelCodeSelector *&slot) {
  if (!slot) slot = static_cast<QuorvelCodeSelector *>((new QuorvelCodeSelector)->KOF_init());
  return slot;
}

// A null text empties the slot instead of leaving it alone; otherwise a reused panel would still
// show the title of the previous graphic.
void qc_set_text(KOF_Widestring *slot, KOF_String *text) {
  if (!slot) return;
  slot->KOF_set_from_utf8(text ? KOF_view(text) : std::string_view());
}

}  // namespace

ZQ_DEFINE_CLASS(QuorvelCodeSelector, KOT_Enter_Data_Client, {}, {})

KOT_Selector_Manager *QuorvelCodeSelector::QC_selector_manager() {
  return (new KOT_Selector_Manager)->KOT_init_with_user_facility(KOT_User_Facility::get_KOT_shared_user_facility());
}

void QuorvelCodeSelector::QC_update_view_with_manager(ZQ_Root *view, KOT_Selector_Manager *manager) {
  if (KOT_Page_Layer *page = view ? KOT_panel_page_layer_of_view(view) : nullptr) page->set_KOT_selector_manager(manager);
}

// Repeated calls return the same object, so a caller still holding an earlier result finds it
// pointed at the new view and target.
QuorvelCodeSelector *QuorvelCodeSelector::QC_information_for_graph_view_target(ZQ_Root *view, ZQ_Root *target) {
  QuorvelCodeSelector *selector = qc_shared(qc_information_selector);
  selector->QC_set_up_information_for_view_target(view, target);
  qc_current_selector = selector;
  return selector;
}

QuorvelCodeSelector *QuorvelCodeSelector::QC_modify_for_graph_view_target(ZQ_Root *view, ZQ_Root *target) {
  QuorvelCodeSelector *selector = qc_shared(qc_modify_selector);
  selector->QC_set_up_data_entry_for_view_target(view, target);
  qc_current_selector = selector;
  return selector;
}

QuorvelCodeSelector *QuorvelCodeSelector::QC_current_shared() { return qc_current_selector; }

KOT_Page_Layer *QuorvelCodeSelector::page_layer() const {
  return graph_view ? KOT_panel_page_layer_of_view(graph_view) : nullptr;
}

void QuorvelCodeSelector::QC_set_up_information_for_view_target(ZQ_Root *view, ZQ_Root *new_target) {
  target = new_target;
  graph_view = view;
  KOT_Page_Layer *page = page_layer();
  KOT_Selector_Manager *manager = page ? page->get_KOT_selector_manager() : nullptr;
  // Stays null when the view has no page layer or the layer has no manager; forwarding and
  // updating then fall through both casts.
  data_selector = manager ? manager->KOT_selector_of_class_variant(KOT_Information_Selector::KOF_class_record(),
                                                                  qc_panel_variant)
                          : nullptr;
  // Set even when the panel is null, so a panel registered earlier does not remain the page's hit
  // selector.
  if (page) page->set_KOT_hit_selector(data_selector);
}

void QuorvelCodeSelector::QC_set_up_data_entry_for_view_target(ZQ_Root *view, ZQ_Root *new_target) {
  target = new_target;
  graph_view = view;
  KOT_Page_Layer *page = page_layer();
  KOT_Selector_Manager *manager = page ? page->get_KOT_selector_manager() : nullptr;
  data_selector = manager ? manager->KOT_selector_of_class_variant(KOT_Enter_Data_Selector::KOF_class_record(),
                                                                  qc_panel_variant)
                          : nullptr;
  // Makes this object the one told about enter, insert and cancel; hand_entry then passes the text
  // to the target.
  if (auto *entry = dynamic_cast<KOT_Enter_Data_Selector *>(data_selector)) entry->set_KOT_completion_target(this);
}

void QuorvelCodeSelector::QC_forward_with_graphic_title_message(ZQ_Root *graphic, KOF_String *title,
                                                                KOF_String *message) {
  // Without a graphic there is no place to show the panel, so its texts are left unchanged too.
  if (!graphic) return;
  if (auto *information = dynamic_cast<KOT_Information_Selector *>(data_selector)) {
    qc_set_text(information->get_KOT_title_string(), title);
    qc_set_text(information->get_KOT_message_string(), message);
    // Next to the graphic: at its frame's upper right corner.
    auto *shown = dynamic_cast<KOT_Graphic_Master *>(graphic);
    // A frame from (10, 20) to (50, 80) puts the panel at (50, 80). A graphic of another class, or
    // one without a bounds part, gives the empty rectangle and so the point (0, 0).
    const KOT_Rectangle frame = shown && shown->bounds_part ? shown->bounds_part->get_KOT_frame_rectangle()
                                                            : KOT_Rectangle{};
    information->KOT_present_in_view_at_point(graph_view, frame.maximum);
  } else if (auto *entry = dynamic_cast<KOT_Enter_Data_Selector *>(data_selector)) {
    qc_set_text(entry->get_KOT_title_string(), title);
    qc_set_text(entry->get_KOT_message_string(), message);
    entry->KOT_present_at_graphic_in_view(graphic, graph_view);
  }
}

// Only the information panel is presented again; a data-entry panel gets the new texts and stays
// where it is, so it does not move away while the user types.
void QuorvelCodeSelector::QC_update_title_message(KOF_String *title, KOF_String *message) {
  if (auto *information = dynamic_cast<KOT_Information_Selector *>(data_selector)) {
    qc_set_text(information->get_KOT_title_string(), title);
    qc_set_text(information->get_KOT_message_string(), message);
    information->KOT_present_at_mouse_in_view(graph_view);
  } else if (auto *entry = dynamic_cast<KOT_Enter_Data_Selector *>(data_selector)) {
    qc_set_text(entry->get_KOT_title_string(), title);
    qc_set_text(entry->get_KOT_message_string(), message);
  }
}

void QuorvelCodeSelector::QC_update_data_string(KOF_String *text) {
  if (auto *entry = dynamic_cast<KOT_Enter_Data_Selector *>(data_selector)) qc_set_text(entry->get_KOT_data_string(), text);
}

void QuorvelCodeSelector::QC_dismiss() {
  KOT_Page_Layer *page = page_layer();
  KOT_Selector_Manager *manager = page ? page->get_KOT_selector_manager_if_any() : nullptr;
  // With no panel recorded there is no telling which kind the page has registered, so both of its
  // registrations are cleared.
  if (!data_selector) {
    if (manager) manager->KOT_close_selectors();
    if (page) {
      page->set_KOT_hit_selector(nullptr);
      page->set_KOT_input_selector(nullptr);
    }
  } else {
    if (manager) manager->KOT_dismiss_selector(data_selector);
    if (page) {
      // The panel's kind decides which registration goes: information panels are hit selectors,
      // data-entry panels input selectors. The other one is left as it was.
      if (dynamic_cast<KOT_Information_Selector *>(data_selector)) page->set_KOT_hit_selector(nullptr);
      else page->set_KOT_input_selector(nullptr);
    }
  }
  qc_current_selector = nullptr;
  // The view and panel pointers keep their values; the next set-up overwrites them.
  target = nullptr;
}

void QuorvelCodeSelector::hand_entry(ZQ_Root *panel, const char *operation) {
  auto *entry = dynamic_cast<KOT_Enter_Data_Selector *>(panel);
  KOF_Widestring *text = entry ? entry->get_KOT_data_string() : nullptr;
  // Holds an empty string when the sender is not a data-entry panel or has no data string, so the
  // target still gets a string and not null. The reference ends with this function.
  ZQ_Ref<KOF_String> entered(KOF_new_string(text ? text->KOF_utf8_value() : std::string()));
  if (target) {
    KOF_String *argument = entered.get();
    // The call takes an array of addresses of the arguments, hence the address of the local
    // pointer and not the string itself.
    void *args[] = {&argument};
    ZQ_Selector selector = KOF_selector_from_name(operation);
    if (target->KOF_responds_to_selector(selector))
      target->KOF_perform_selector_with_arguments(selector, "v@", args, nullptr);
  }
  // Cleared after the target has run, so QC_current_shared still finds this selector during the
  // operation.
  qc_current_selector = nullptr;
}

void QuorvelCodeSelector::KOT_selector_did_enter(ZQ_Root *panel) { hand_entry(panel, "QC_enter_data_selector_string:"); }
void QuorvelCodeSelector::KOT_selector_did_insert(ZQ_Root *panel) {
  hand_entry(panel, "QC_insert_data_selector_string:");
}
// Cancelling carries no text: the operation name has no colon and no argument array is passed.
void QuorvelCodeSelector::KOT_selector_did_cancel(ZQ_Root *) {
  ZQ_Selector selector = KOF_selector_from_name("QC_cancel_data_selector");
  if (target && target->KOF_responds_to_selector(selector)) target->KOF_perform_selector_with_arguments(selector, "v", nullptr, nullptr);
  qc_current_selector = nullptr;
}
void QuorvelCodeSelector::KOT_data_entered(ZQ_Root *panel) { KOT_selector_did_enter(panel); }
void QuorvelCodeSelector::KOT_data_inserted(ZQ_Root *panel) { KOT_selector_did_insert(panel); }
void QuorvelCodeSelector::KOT_data_cancelled(ZQ_Root *panel) { KOT_selector_did_cancel(panel); }
