/*
 * Serves a page's export pop-up: fills its menu, turns the chosen entry into an output run, and
 * reports a failed print. HK_export_selected maps a choice to a code, and
 * KOT_run_output_for_document_code sends that code to the SVG export, the print helper or the
 * inherited action. The choices differ for a remote facility, where printing becomes a pending
 * browser command and SVG becomes the facility's response text. For a local print the panel makes
 * itself the printing object's delegate before the run, and KOT_print_run_did_end takes it off
 * again and shows the alert. The print helper and the graphic view share one drawing context,
 * which is made for the run and released after it.
 */
#include "engine/panels/hk_print_export_panel.h"

#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_graphic_view.h"
#include "engine/export/hk_representations.h"
#include "engine/documents/hk_magnification_layer.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/panels/hk_panel_sends.h"
#include "engine/render/hk_view_drawing_context.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_file_panels.h"
#include "toolkit/documents/kot_print_info.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"

#include <string>

namespace {

// Nil when the document is no controls holder or its page widget is no view master, so callers
// test the result before using it.
KOT_Page_Layer *print_page_layer(ZQ_Root *document) {
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  auto *view = holder ? dynamic_cast<KOT_View_Master *>(holder->get_KOT_page_widget()) : nullptr;
  return view ? view->get_KOT_page_layer() : nullptr;
}
// The page layer's magnification when it has one.
HK_Magnification *print_magnification(ZQ_Root *document) {
  auto *page = dynamic_cast<HK_Page_Layer *>(print_page_layer(document));
  return page ? page->get_HK_magnification() : nullptr;
}
// A document without a facility counts as local, which gives it the desktop menu and choices.
uint8_t print_remote(ZQ_Root *document) {
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  KOT_User_Facility *facility = holder ? holder->get_KOT_user_facility() : nullptr;
  return facility && facility->get_KOT_type_code() == KOT_FACILITY_REMOTE;
}
void print_add_item(HK_Popup_Button_Qualifier *popup, const std::u16string &title) {
  ZQ_Ref<KOF_Widestring> text(
      (new KOF_Widestring)->KOF_init_from_utf16_units_count(title.data(), static_cast<uint32_t>(title.size())));
  if (HK_Control_Item *item = popup->HK_add_item_with_title(text.get())) item->set_HK_qualifier_enabled(1);
}
// The field owns its string: the old one is released before the new one is stored, and a null text
// leaves the field empty.
void print_set_text(KOF_Widestring **field, const char *text) {
  ZQ_RELEASE(*field);
  *field = text ? (new KOF_Widestring)->KOF_init_from_utf8(text) : nullptr;
}

// The active layer's selection (nil without one).
HK_Graphic_List *print_selection(ZQ_Root *document) {
  KOT_Page_Layer *page = print_page_layer(document);
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(page ? page->get_KOT_active_layer() : nullptr);
  auto *edit = layer ? dynamic_cast<HK_Layer_Edit *>(layer->get_KOT_edit_part()) : nullptr;
  return edit ? edit->get_HK_graphic_list() : nullptr;
}

// The document's figure as SVG, as its Export To writes an ".svg" file:
// the selection, or every graphic of the active layer; nothing when there
// is nothing to export.
void print_svg_figure(HK_Graphic_Document *document, KOF_String *into) {
  HK_PDF_Representation *representation = document->get_HK_bound_pdf_representation();
  if (!representation) return;
  // The page as it is now: the active layer's selection when it has one,
  // else the graphics the layer holds (and draws).
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(print_page_layer(document) ? print_page_layer(document)->get_KOT_active_layer() : nullptr);
  HK_Graphic_List *selection = print_selection(document);
  // An empty selection counts as none. With five graphics on the layer and two selected, two are
  // exported; with none selected, all five are.
  HK_Graphic_List *figure = selection && selection->get_HK_graphic_count() ? selection : HK_children_of(layer);
  if (figure) {
    figure->HK_recompute_bounds();
    representation->HK_bind_graphic_output(figure, document);
  }
  // In these three run states the representation is not asked to write, and the caller's string
  // stays as it was.
  const int32_t state = representation->get_KOT_run_state();
  if (state != 3 && state != 4 && state != 5) {
    representation->KOT_write_svg_representation();
    KOF_String *output = representation->get_KOT_output_data();
    if (output && output->length) into->KOF_append_c_string(KOF_C_String{output->characters, output->length});
  }
  // The binding is undone on this path whether or not anything was written, so the representation
  // does not keep pointing at the figure or the document.
  representation->HK_bind_graphic_output(nullptr, nullptr);
}

}  // namespace

// Zero also covers a document without a page, an active layer or an edit part. For the SVG export
// zero does not mean an empty figure, since the whole layer is then taken.
uint32_t HK_export_selection_count(ZQ_Root *document) {
  HK_Graphic_List *selection = print_selection(document);
  return selection ? selection->get_HK_graphic_count() : 0;
}

// Leaves the text on the facility as a response of the export page kind. The text must not be the
// facility's own response string, because that one is emptied before the copy.
void HK_offer_export_text(KOT_User_Facility *facility, KOF_String *text, uint32_t kind) {
  if (!facility) return;
  KOF_String *held = facility->get_KOT_response_text();
  if (!held) {
    held = (new KOF_String)->KOF_init();
    facility->set_KOT_response_text(held);  // the facility owns it
  }
  // The string is reused from one export to the next, so the former figure has to go first; a null
  // or empty text then leaves an empty response.
  held->KOF_remove_all_elements();
  if (text && text->length) held->KOF_append_c_string(KOF_C_String{text->characters, text->length});
  facility->set_KOT_response_variant(kind);
  facility->set_KOT_response_kind(HK_RESPONSE_EXPORT_PAGE);
}

// Null means the run printed and there is nothing to report. Callers that join the result to other
// text must rule out that state first, as KOT_print_run_did_end does.
const char *HK_print_error_message(uint32_t state) {
  switch (state) {
    case KOT_PRINT_PRINTED: return nullptr;
    case KOT_PRINT_CANCELLED: return "Printing Cancelled.";
    case KOT_PRINT_NOT_CONFIGURED: return "Printer not configured.";
    case KOT_PRINT_NOTHING_PRINTABLE:
      return "There are no printable graphics. If you wish to print a blank page then at least make the background "
             "printable.";
    case KOT_PRINT_MAGNIFIED:
      return "Printing only makes sense if there is no magnification. Turn off magnification before printing.";
    case KOT_PRINT_NO_PRINTING_OBJECT: return "The print helper is not assigned thus printing can not occur.";
    case KOT_PRINT_VARIANT_UNSET: return "The print information type has not been set.";
    case KOT_PRINT_SYSTEM_ERROR: return "Printing encountered a system error.";
    default: return "Unknown printer error.";
  }
}

ZQ_DEFINE_CLASS(HK_Print_Helper, KOT_Printing, {}, {})
ZQ_DEFINE_CLASS(HK_Print_Export_Panel, KOT_Print_Configuration, {}, {})

extern "C" void HK_print_export_panel_class_setup(int32_t phase) {
  // Other phases do nothing; the records are asked for in phase 1 and their results dropped.
  if (phase != 1) return;
  (void)HK_Print_Helper::KOF_class_record();
  (void)HK_Print_Export_Panel::KOF_class_record();
}

// ---- The printing object ----

// The graphic view may be gone by now: a run releases its context itself.
HK_Print_Helper::~HK_Print_Helper() = default;

void HK_Print_Helper::KOT_make_print_drawing_context() {
  auto *view = dynamic_cast<HK_Graphic_View *>(get_KOT_print_view());
  if (!view) return;
  // A context left from an earlier page or run is found through the view, so it must be released
  // before the view is given the new one.
  KOT_release_print_drawing_context();
  auto *context = static_cast<HK_View_Drawing_Context *>((new HK_View_Drawing_Context)->KOF_init());
  // The view takes the made reference.
  view->set_HK_drawing_context(context);
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(static_cast<ZQ_Root *>(document));
  context->HK_set_print_info(holder ? holder->get_KOTN_print_info() : nullptr);
  // A second pointer to the context the view holds, without a reference of its own; it has to be
  // cleared whenever the view lets go of the context.
  page_record = context;
}

// Can be called at any time, also twice in a row: without a view or a context it just clears
// page_record.
void HK_Print_Helper::KOT_release_print_drawing_context() {
  page_record = nullptr;
  auto *view = dynamic_cast<HK_Graphic_View *>(get_KOT_print_view());
  ZQ_Root *context = view ? view->get_HK_drawing_context() : nullptr;
  if (!context) return;
  // The view forgets the context before the reference is given back, so it never points at a
  // released object.
  view->set_HK_drawing_context(nullptr);
  context->KOF_release();
}

void HK_Print_Helper::KOT_print_page_did_end() {
  auto *view = dynamic_cast<HK_Graphic_View *>(get_KOT_print_view());
  // If the view is gone or holds another context by now, page_record may be stale, so it is
  // dropped before the inherited step runs.
  if (!view || view->get_HK_drawing_context() != page_record) page_record = nullptr;
  KOT_Printing::KOT_print_page_did_end();
}

void HK_Print_Helper::KOT_draw_sheet_into(void *context) {
  auto *view = dynamic_cast<HK_Graphic_View *>(get_KOT_print_view());
  auto *drawing = dynamic_cast<HK_View_Drawing_Context *>(view ? view->get_HK_drawing_context() : nullptr);
  if (!drawing || !print_info) return;
  // Where the tile's corner lands on the sheet. A scaled page's transform
  // sets tile (c, r) at paper (c x width, r x height) onto the printable
  // area; any other tile is drawn at its size.
  KOT_Point corner = {-tile_rect.minimum.x, -tile_rect.minimum.y};
  if (drawing->get_HK_does_scale_page()) {
    // On paper of 600 by 800, column 1 and row 2 give (-600, -1600). The printable corner is not
    // added here, since the scaled page's transform already places the tile.
    corner = {-print_info->paper_size.x * drawing->tile_column, -print_info->paper_size.y * drawing->tile_row};
  } else if (print_info->variant == KOT_PRINT_VARIANT_SYSTEM_PAGINATION) {
    corner.x += print_info->printable_rect.minimum.x;
    corner.y += print_info->printable_rect.minimum.y;
  }
  HK_draw_view_onto_sheet(view, drawing, tile_rect, context, KOT_Affine{1, 0, 0, 1, corner.x, corner.y});
}

// Prints only at a magnification of 1.0, or when the page has none. At 2.0, say, the run ends
// before any layout or drawing, with the state set for whoever reports it.
void HK_Print_Helper::KOT_print_document() {
  HK_Magnification *magnification = print_magnification(document);
  if (magnification && magnification->get_HK_magnification_factor() != 1.0) {
    run_state = KOT_PRINT_MAGNIFIED;
    ZQ_Root *run_delegate = get_KOT_delegate();
    // The state is set before this send because the delegate reads it to choose its message.
    // Without a delegate that takes the message, the helper shows the result itself.
    if (!(run_delegate && HK_panel_do(run_delegate, "KOT_print_run_did_end"))) KOT_show_print_result();
    return;
  }
  // The page is laid out for the settings the run prints with.
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(static_cast<ZQ_Root *>(document));
  if (auto *page = dynamic_cast<HK_Page_Layer *>(print_page_layer(document)); page && holder)
    page->HK_apply_print_info(holder->get_KOTN_print_info());
  KOT_print();
  // Follows KOT_print so that the view is not left holding the run's context.
  KOT_release_print_drawing_context();
}

// ---- The print configuration of the export pop-up ----

HK_Print_Export_Panel *HK_Print_Export_Panel::KOF_init() {
  KOT_Print_Configuration::KOF_init();
  export_pop_up = nullptr;
  return this;
}

HK_Print_Export_Panel::~HK_Print_Export_Panel() { ZQ_RELEASE(save_panel); }

// A save panel that already exists is given the new target too, so it does not complete to the old
// one.
void HK_Print_Export_Panel::set_HK_save_target(ZQ_Root *target) {
  save_target = target;
  if (save_panel) save_panel->set_KOT_completion_target(target);
}

// Does nothing unless the target, the action and the document are all set. The save panel is made
// on first use and kept until the destructor, hence the reset of its result code before each run.
void HK_Print_Export_Panel::HK_run_save_view_panel() {
  if (!save_target || !save_action || !document) return;
  if (!save_panel) save_panel = (new KOT_Save_Panel)->KOF_init();
  save_panel->KOT_reset_result_code();
  save_panel->set_KOT_completion_target(save_target);
  save_panel->set_KOT_completion_action(save_action);
  ZQ_Ref<KOF_String> type(KOF_new_string("svg"));
  save_panel->set_KOT_allowed_file_type(type.get());
  save_panel->set_KOT_file_name(document->get_KOTN_name());
  save_panel->KOT_run_save_panel_for_holder(document);
}

// A value that is not a KOT_Document is stored as null, which is why the methods here test the
// document before using it.
void HK_Print_Export_Panel::set_KOTN_document(ZQ_Root *value) {
  KOT_Print_Configuration::set_KOTN_document(dynamic_cast<KOT_Document *>(value));
}

// Becoming the delegate is what brings HK_control_did_begin_panel here, so the pop-up must be set
// before this call; without one nothing is bound.
void HK_Print_Export_Panel::HK_bind_export_pop_up() {
  HK_Control_Qualifier *behaviour = HK_panel_control_behaviour(export_pop_up);
  if (!behaviour) return;
  behaviour->set_HK_delegate(this);
  behaviour->set_HK_control_enabled(1);
}

void HK_Print_Export_Panel::HK_control_did_begin_panel(ZQ_Root *behaviour) {
  // The menu is built anew at each opening, because its entries depend on the facility and on
  // whether a save target and action are set.
  if (behaviour && HK_panel_control_behaviour(export_pop_up) == behaviour) HK_rebuild_export_menu();
}

void HK_Print_Export_Panel::HK_control_did_end_panel(ZQ_Root *) {}

// The order of the entries is tied to HK_export_selected: "Export" is the heading, and choice 0 is
// the entry after it. Moving an entry means changing the switch there, and the remote code table
// as well.
void HK_Print_Export_Panel::HK_rebuild_export_menu() {
  auto *popup = dynamic_cast<HK_Popup_Button_Qualifier *>(HK_panel_control_behaviour(export_pop_up));
  if (!popup) return;
  const bool remote = print_remote(document);
  popup->HK_remove_all_items();
  print_add_item(popup, u"Export");
  print_add_item(popup, remote ? u"Print\u2026 (^p)" : u"Print\u2026");
  print_add_item(popup, remote ? u"Clip Board\u2026" : u"Export To\u2026");
  print_add_item(popup, remote ? u"Export SVG\u2026" : u"Paste Board\u2026");
  // Stands last so that leaving it out does not shift the other choices; its position must agree
  // with HK_EXPORT_CHOICE_SAVE_VIEW.
  if (!remote && save_target && save_action) print_add_item(popup, u"Save Page View\u2026");
}

void HK_Print_Export_Panel::HK_export_selected(ZQ_Root *sender) {
  // The sender's own pop-up is read first, and the bound one serves when the sender has none.
  auto *popup = dynamic_cast<HK_Popup_Button_Qualifier *>(HK_panel_control_behaviour(sender));
  if (!popup) popup = dynamic_cast<HK_Popup_Button_Qualifier *>(HK_panel_control_behaviour(export_pop_up));
  const uint32_t choice = popup ? popup->get_HK_selected_index() : HK_NO_INDEX;
  if (choice == HK_NO_INDEX || !document) return;
  if (print_remote(document)) {
    // Indexed by the choice. Entry 0 is a filler, as choice 0 is handled before the lookup; choice
    // 2 gives the SVG export, and 3 or more is ignored.
    static const uint32_t k_remote_codes[] = {0, KOT_PRINT_ACTION_SETTINGS, HK_OUTPUT_EXPORT_SVG};
    if (choice == 0) {
      // No run starts here for a browser user; the print command is left with the facility as its
      // pending action.
      HK_panel_do(document->get_KOT_user_facility(), "set_KOT_pending_action:", HK_BROWSER_COMMAND_PRINT);
      return;
    }
    if (choice < 3) KOT_run_output_for_document_code(document, k_remote_codes[choice]);
    return;
  }
  switch (choice) {
    case 0: {
      auto *printing = dynamic_cast<KOT_Printing *>(document->get_KOTN_printing());
      if (!printing) {
        printing = (new HK_Print_Helper)->KOT_init_with_document(document);
        // The document keeps its printing object.
        document->set_KOTN_printing(printing);
      }
      // Set before the run, since a refusal for magnification is reported from within it.
      printing->set_KOT_delegate(this);
      KOT_run_output_for_document_code(document, KOT_PRINT_ACTION_PRINT);
      break;
    }
    case 1: KOT_run_output_for_document_code(document, KOT_PRINT_ACTION_EXPORT); break;
    case 2: KOT_run_output_for_document_code(document, KOT_PRINT_ACTION_SETTINGS); break;
    case HK_EXPORT_CHOICE_SAVE_VIEW: HK_run_save_view_panel(); break;
    default: break;
  }
}

void HK_Print_Export_Panel::KOT_run_output_for_document_code(ZQ_Root *for_document, uint32_t code) {
  if (code == HK_OUTPUT_EXPORT_SVG) {
    // A browser user's SVG export: the page's figure (the selection, or
    // every graphic of the active layer) becomes the facility's export
    // text, which the page-view server offers on its export page.
    KOT_Print_Configuration::set_KOTN_document(dynamic_cast<KOT_Document *>(for_document));
    HK_export_svg_for_browser();
    return;
  }
  if (code == KOT_PRINT_ACTION_PRINT) {
    // The engine's printing object applies the magnification rule.
    KOT_Print_Configuration::set_KOTN_document(dynamic_cast<KOT_Document *>(for_document));
    // A printing object of another class is not run here; the print code then falls through to the
    // inherited action below.
    if (auto *helper = dynamic_cast<HK_Print_Helper *>(document ? document->get_KOTN_printing() : nullptr)) {
      helper->KOT_print_document();
      return;
    }
  }
  KOT_perform_print_action_for_holder(for_document, code);
}

// Returns 1 only when a figure with content was offered. A facility that is not remote is left
// untouched and gives 0.
uint8_t HK_Print_Export_Panel::HK_export_svg_for_browser() {
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(static_cast<ZQ_Root *>(document));
  auto *facility = holder ? dynamic_cast<KOT_User_Facility *>(holder->get_KOT_user_facility()) : nullptr;
  if (!facility || facility->get_KOT_type_code() != KOT_FACILITY_REMOTE) return 0;
  ZQ_Ref<KOF_String> figure((new KOF_String)->KOF_init());
  if (auto *graphic = dynamic_cast<HK_Graphic_Document *>(holder)) print_svg_figure(graphic, figure.get());
  // An empty figure still gets its page, which says there is nothing.
  HK_offer_export_text(facility, figure.get(), HK_EXPORT_TEXT_SVG_FIGURE);
  return figure->length ? 1 : 0;
}

void HK_Print_Export_Panel::KOT_print_run_did_finish() { KOT_print_run_did_end(); }

void HK_Print_Export_Panel::KOT_print_run_did_end() {
  auto *printing = dynamic_cast<KOT_Printing *>(document ? document->get_KOTN_printing() : nullptr);
  const uint32_t state = printing ? printing->get_KOT_run_state() : KOT_PRINT_NO_PRINTING_OBJECT;
  // The delegate is taken off before any reporting, so a later run started elsewhere does not
  // report to this panel.
  if (printing) printing->set_KOT_delegate(nullptr);
  // Must come before the message is fetched: a printed run has a null message, which cannot be
  // joined to the console line.
  if (state == KOT_PRINT_PRINTED) return;
  HK_Control_Qualifier *behaviour = HK_panel_control_behaviour(export_pop_up);
  auto *alert = behaviour ? dynamic_cast<KOT_Alert_Selector *>(behaviour->HK_alert_selector_with_kind(1)) : nullptr;
  if (!alert) {
    // Without the pop-up's alert the report goes to the console.
    const std::string line = std::string("Print Error: ") + HK_print_error_message(state) + "\n";
    KOF_Console::get_KOF_shared_console()->KOF_print_characters(KOF_C_String{line.data(), uint32_t(line.size())});
    return;
  }
  // The answer comes back by selector name, so this string has to follow any renaming of
  // HK_print_error_answered.
  alert->KOT_prepare_alert_with_target_action(this, ZQ_SEL("HK_print_error_answered:"));
  print_set_text(&alert->title_string, "Print Error");
  print_set_text(&alert->message_string, HK_print_error_message(state));
  print_set_text(&alert->first_button_title, "OK");
  // Only the magnified state has a remedy to offer, and HK_print_error_answered checks for that
  // same state before acting on the second button.
  if (state == KOT_PRINT_MAGNIFIED) print_set_text(&alert->second_button_title, "Demagnify");
  alert->HK_run_for_control(behaviour);
}

// Acts only on the "Demagnify" answer to a run refused for magnification. It resets the view but
// does not print, so the user picks Print again.
void HK_Print_Export_Panel::HK_print_error_answered(ZQ_Root *answer) {
  auto *callback = dynamic_cast<KOT_Answer_Callback *>(answer);
  const uint32_t code = callback ? callback->get_KOT_result_code() : 1;
  auto *printing = dynamic_cast<KOT_Printing *>(document ? document->get_KOTN_printing() : nullptr);
  if (!printing) return;
  if (printing->get_KOT_run_state() != KOT_PRINT_MAGNIFIED || code != HK_PRINT_ANSWER_DEMAGNIFY) return;
  KOT_Page_Layer *page = print_page_layer(document);
  auto *view = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
  KOT_Coordinate_Layer *coordinates = view ? view->get_KOT_coordinate_layer() : nullptr;
  const KOT_Rectangle rectangle = coordinates ? coordinates->get_KOT_view_rectangle() : KOT_Rectangle{};
  // Taken before the magnification changes, since the visible rectangle changes with it. A view
  // from (100, 200) to (500, 400) gives (300, 300), which is centred again at the end; without a
  // coordinate layer the centre is (0, 0).
  const KOT_Point centre{(rectangle.minimum.x + rectangle.maximum.x) / 2, (rectangle.minimum.y + rectangle.maximum.y) / 2};
  if (HK_Magnification *magnification = print_magnification(document))
    magnification->HK_set_magnification_remember(1.0, 1);
  // The document's controls are told as well, so the magnification they show agrees with the page.
  HK_panel_do(document->get_KOTN_controls(), "HKFN_show_magnification:", 1.0);
  if (page) page->KOT_center_on_point(centre);
}
