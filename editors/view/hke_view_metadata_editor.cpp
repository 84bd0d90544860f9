/*
 * Shows a page's title and description in one inspector tab and writes edits back into the page
 * layer's own strings. Filling the tab copies from the page layer to the controls; the actions
 * copy the other way, between HKE_prepare_change and HKE_commit_change, and the commit marks the
 * document changed. Both directions get the strings from the same two getters, which create an
 * empty string on first need. Without an attached page nothing is shown or stored.
 */
#include "editors/view/hke_view_metadata_editor.h"

#include "editors/framework/hke_editor_control_registry.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_text.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/model/view/kot_page_layer.h"

ZQ_DEFINE_CLASS(HKE_Graphic_View_Metadata_Editor, HKE_Graphic_View_Panel_Editor, {}, {})

namespace {

KOF_Widestring *hke_metadata_text_of(ZQ_Root *view) {
  if (auto *scroll = dynamic_cast<KOI_Scroll_Text_View *>(view)) return scroll->KOI_widestring();
  if (auto *text = dynamic_cast<KOI_Text *>(view)) return text->KOI_widestring();
  return nullptr;
}

void hke_metadata_show_text(ZQ_Root *view, KOF_Widestring *text) {
  if (auto *scroll = dynamic_cast<KOI_Scroll_Text_View *>(view)) scroll->KOI_update_to_widestring(text);
  else if (auto *plain = dynamic_cast<KOI_Text *>(view)) plain->KOI_update_to_widestring(text);
}

// Overwrites the target in place, so the page layer keeps the string object it already holds. A
// null source empties the target.
void hke_metadata_copy(KOF_Widestring *into, KOF_Widestring *from) {
  if (!into) return;
  if (from) into->KOF_widestring_copy_from(from);
  else into->KOF_set_from_utf8("");
}

}  // namespace

KOF_String *HKE_Graphic_View_Metadata_Editor::HKE_overview_template_name() {
  static KOF_String *const name = KOF_new_string("HKF_Graphic_View_Metadata_Overview");
  return name;
}

void HKE_Graphic_View_Metadata_Editor::HKE_bind_controls() {
  HKE_Editor::HKE_bind_controls();
  const Binding bindings[] = {{"title_text_field", &title_text_field, "HKE_title_action:"},
                              {"description_text_view", &description_text_view, nullptr},
                              {"apply_button", &apply_button, "HKE_apply_metadata_action:"}};
  bind(bindings, 3);
}

void HKE_Graphic_View_Metadata_Editor::HKE_build_tabs() {
  // HKE_refresh_tab is found by this name when the tab is filled, so the method and the string
  // must be renamed together.
  build_single_tab("HKFE_Graphic_View_Metadata", 1, nullptr, "HKE_refresh_tab");
}

void HKE_Graphic_View_Metadata_Editor::HKE_set_up_text_view() { HKE_set_up_code_view(description_text_view); }

void HKE_Graphic_View_Metadata_Editor::HKE_update_controls() {
  HKE_Editor::HKE_update_controls();
  // Until the description view lies in the inspector's host, neither it nor the title field is set
  // up.
  if (!in_host(description_text_view)) return;
  HKE_set_up_text_view();
  if (auto *scroll = dynamic_cast<KOI_Scroll_Text_View *>(description_text_view)) {
    ZQ_Ref<KOF_String> name(KOF_new_string("description"));
    if (KOI_Text_View *document_view = scroll->KOI_text_document_view())
      document_view->KOI_update_to_registration_name(name.get());
  }
  format_field(title_text_field, 1, TEXT_FORMATTER);
}

KOF_Widestring *HKE_Graphic_View_Metadata_Editor::HKE_page_title() {
  if (!page_layer) return nullptr;
  // A missing title is created even when the panel only displays it, and that alone does not mark
  // the document changed. The getter is read again at the end because the local reference goes
  // away with the block.
  if (!page_layer->get_KOT_view_title()) {
    ZQ_Ref<KOF_Widestring> empty((new KOF_Widestring)->KOF_init_from_utf8(""));
    page_layer->set_KOT_view_title(empty.get());
  }
  return page_layer->get_KOT_view_title();
}

KOF_Widestring *HKE_Graphic_View_Metadata_Editor::HKE_page_description() {
  if (!page_layer) return nullptr;
  if (!page_layer->get_KOT_view_description()) {
    ZQ_Ref<KOF_Widestring> empty((new KOF_Widestring)->KOF_init_from_utf8(""));
    page_layer->set_KOT_view_description(empty.get());
  }
  return page_layer->get_KOT_view_description();
}

void HKE_Graphic_View_Metadata_Editor::HKE_refresh_tab() {
  HKE_show_title();
  HKE_show_description();
  HKE_reset_inspector_page();
}

void HKE_Graphic_View_Metadata_Editor::HKE_show_title() {
  auto *field = dynamic_cast<KOI_Text_Field *>(title_text_field);
  KOF_Widestring *title = HKE_page_title();
  if (field && title) field->KOI_update_to_widestring_value(title);
}

void HKE_Graphic_View_Metadata_Editor::HKE_show_description() {
  KOF_Widestring *description = HKE_page_description();
  if (description_text_view && description) hke_metadata_show_text(description_text_view, description);
}

void HKE_Graphic_View_Metadata_Editor::HKE_title_action(ZQ_Root *sender) {
  (void)sender;
  auto *field = dynamic_cast<KOI_Text_Field *>(title_text_field);
  // Tested before the change begins, so a missing field or page leaves the document unmarked.
  if (!field || !page_layer) return;
  HKE_prepare_change();
  hke_metadata_copy(HKE_page_title(), field->KOI_widestring_value());
  HKE_commit_change();
}

void HKE_Graphic_View_Metadata_Editor::HKE_apply_metadata_action(ZQ_Root *sender) {
  (void)sender;
  if (!page_layer) return;
  HKE_prepare_change();
  if (auto *field = dynamic_cast<KOI_Text_Field *>(title_text_field))
    hke_metadata_copy(HKE_page_title(), field->KOI_widestring_value());
  if (description_text_view) hke_metadata_copy(HKE_page_description(), hke_metadata_text_of(description_text_view));
  HKE_commit_change();
  // Has to come after both copies: it overwrites the field with the stored title, and earlier it
  // would replace the typed text before that was read.
  HKE_show_title();
}

extern "C" void HKE_graphic_view_metadata_editor_class_setup(int32_t mode) { (void)mode; }
