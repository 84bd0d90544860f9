/*
 * Shows the inspected graphic in the build view as text or as a live copy on a small loaded page,
 * and writes what was changed there back to it. Showing and applying both dispatch on
 * representation_index, so the button acts on the representation that index names. The text forms
 * share one text view; the page is loaded once and refilled when the edit view is shown. Text is
 * applied between HKE_begin_change and HKE_end_change, while the edit view builds a new graphic
 * that replace_edited_graphic swaps in as one layer history step. The proxy edit_view_holder
 * stands in as the loaded page's facility and drops its attachments when text is shown or the
 * graphic is let go.
 */
#include "editors/shapes/hke_parser_editor.h"

#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/shapes/hke_shape_support.h"
#include "engine/canvas/hk_layer_content_index.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/documents/hk_event_action_relay.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/export/hk_representations.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/panels/hk_panel_sends.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_page_point_mapping.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_text.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <string>

ZQ_DEFINE_CLASS(HKE_Parser_Editor, HKE_Graphic_Editor, {}, {})

namespace {

// The options of the tab's dictionary coder: the facility's text options,
// closed to classes off the decodable list.
KOT_Encoding_Options_Record hke_parser_options(ZQ_Root *facility) {
  // These general text options stay in use when the facility is not a KOT_User_Facility or has no
  // encoding options of its own.
  KOT_Encoding_Options_Record options = KOT_encoding_options_record_for(KOT_ENCODING_TEXT);
  auto *user = dynamic_cast<KOT_User_Facility *>(facility);
  if (auto *own = user ? dynamic_cast<KOT_Encoding_Options *>(user->get_KOT_encoding_options()) : nullptr)
    options = *own->get_KOT_text_options();
  // Both settings are written after the copy, so whatever the facility's own options hold, the
  // result is the text type and the closed security type.
  options.encoding_type = KOT_ENCODING_TYPE_TEXT;
  options.security_type = KOT_SECURITY_TYPE_CLOSED;
  return options;
}

// The text goes in as an argument and not as the format, so a percent sign in a message prints as
// it stands.
void hke_parser_console(const char *text) { KOF_console_printf("%s", text); }

// The layer edit of a layer graphic.
HK_Layer_Edit *hke_parser_layer_edit(KOT_Graphic_Master *layer) {
  return layer ? dynamic_cast<HK_Layer_Edit *>(layer->get_KOT_edit_part()) : nullptr;
}

// Accepts either a page view or a controls holder whose page widget is one. The answer is the
// page's active layer, or null as soon as one step of the way is missing.
KOT_Graphic_Master *hke_parser_root_layer(ZQ_Root *document) {
  auto *view = dynamic_cast<KOT_View_Master *>(document);
  if (!view)
    if (auto *holder = dynamic_cast<KOT_Controls_Holder *>(document))
      view = dynamic_cast<KOT_View_Master *>(holder->get_KOT_page_widget());
  KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
  return page ? dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer()) : nullptr;
}

// A null document gives null, which KOT_attach_to_graphic relies on: it asks for the page even
// before the edit view was first shown and edit_document exists.
KOT_Page_Layer *hke_parser_page_of(ZQ_Root *document) {
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  auto *view = dynamic_cast<KOT_View_Master *>(holder ? holder->get_KOT_page_widget() : document);
  return view ? view->get_KOT_page_layer() : nullptr;
}

}  // namespace

extern "C" void HKE_parser_editor_class_setup(int32_t mode) { (void)mode; }

ZQ_Class *HKE_Parser_Editor::get_KOT_edited_class() { return HK_Graphic_Master::KOF_class_record(); }

KOF_String *HKE_Parser_Editor::HKE_overview_template_name() {
  // Made on the first call and kept for the life of the program. Callers get the same object again
  // and must not release it.
  static KOF_String *const name = KOF_new_string("HKBE_Parser_Overview");
  return name;
}

HKE_Parser_Editor *HKE_Parser_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  HKE_Graphic_Editor::KOT_init_with_user_facility_index(facility, index);
  representation_index = 0;
  shown_view = nullptr;
  // Each owned helper is made only while its field is empty, so a repeated init keeps the existing
  // one instead of leaking it. This coder serves the showing of dictionary text; parsing makes
  // fresh coders that also know the document and the owner graphic, passed as null here.
  if (!dictionary_coder)
    dictionary_coder = static_cast<KOT_Text_Dictionary_Coder *>(
        (new KOT_Text_Dictionary_Coder)
            ->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, hke_parser_options(facility)));
  if (!image_representation)
    image_representation =
        static_cast<HK_Image_Representation *>((new HK_Image_Representation)->KOT_init_with_user_facility(facility));
  if (!edit_view_holder) edit_view_holder = (new HKE_Editor_Action_Proxy)->KOT_init_with_user_facility_index(facility, index);
  if (!event_relay) {
    event_relay = (new HK_Event_Action_Relay)->KOF_init();
    event_relay->target = this;
    event_relay->action = ZQ_SEL("HKE_parser_view_event:");
    event_relay->answer = 1;
  }
  return this;
}

HKE_Parser_Editor::~HKE_Parser_Editor() {
  // The relay was handed to the loaded page's layer edit and may outlive this release. Clearing
  // its target first keeps a late event from reaching a destroyed editor.
  if (event_relay) event_relay->target = nullptr;
  ZQ_RELEASE(dictionary_coder);
  ZQ_RELEASE(image_representation);
  // The document goes before the proxy and the relay it was given, so this editor's references
  // keep both alive while it is let go.
  ZQ_RELEASE(edit_document);
  ZQ_RELEASE(edit_view_holder);
  ZQ_RELEASE(event_relay);
  ZQ_RELEASE(text_view);
  ZQ_RELEASE(edit_container);
}

void HKE_Parser_Editor::HKE_bind_controls() {
  HKE_Graphic_Editor::HKE_bind_controls();
  KOT_Component_Registry *r = control_registry;
  // Registered without an action because it is only the container that place_in_build_view fills.
  HK_register_panel_outlet(r, "build_view", &build_view, nullptr);
  HK_register_panel_outlet(r, "parse_type_pub", &parse_type_popup, "HKE_choose_representation:");
  HK_register_panel_outlet(r, "apply_button", &apply_button, "HKE_apply_representation:");
}

void HKE_Parser_Editor::HKE_update_controls() {
  HKE_Graphic_Editor::HKE_update_controls();
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  if (build_view && host && host->HKE_is_view_in_host(build_view))
    if (HK_Popup_Button_Qualifier *popup = HK_outlet_popup(parse_type_popup)) popup->set_HK_popup_option(0);
}

void HKE_Parser_Editor::HKE_build_tabs() {
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  if (!host) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string(HKE_BUNDLE_NAME));
  host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
  ZQ_Ref<KOF_String> page(KOF_new_string("HKBE_Parser_Editor"));
  // The selector ties the tab to HKE_show_main_template_tab, which fills the build view; nothing
  // is shown in it from here.
  host->HKE_add_tab_template_group_title_selector(page.get(), HKE_TAB_GROUP_SELF_SIZED, nullptr,
                                                  ZQ_SEL("HKE_show_main_template_tab"));
  host->HKE_install_tabs();
}

void HKE_Parser_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  HKE_Graphic_Editor::KOT_attach_to_graphic(object);
  // Bound after the base has attached and before anything is shown, because HKE_show_pdf_text
  // renders without naming a graphic.
  if (image_representation) image_representation->HK_bind_graphic_output(object, edited_document);
  if (KOT_Page_Layer *page = hke_parser_page_of(edit_document)) {
    HK_panel_do(page, "HK_set_user_facility:", static_cast<ZQ_Root *>(edit_view_holder));
  }
  if (ZQ_Root *coder = HKE_data_text_coder())
    if (coder->KOF_responds_to_selector(ZQ_SEL("HK_bind_to_graphic:")))
      coder->KOF_perform_selector_with_object(ZQ_SEL("HK_bind_to_graphic:"), object);
}

void HKE_Parser_Editor::KOT_detach_from_graphic() {
  // The proxy lets go before the base method runs, while this editor is still attached to its
  // graphic. KOT_release_edit_part keeps the same order.
  HKE_shape_send_refresh(edit_view_holder, "KOT_release_attachments");
  HKE_Graphic_Editor::KOT_detach_from_graphic();
}

void HKE_Parser_Editor::KOT_release_edit_part() {
  HKE_shape_send_refresh(edit_view_holder, "KOT_release_attachments");
  HKE_Graphic_Editor::KOT_release_edit_part();
}

void HKE_Parser_Editor::HKE_show_main_template_tab() {
  // The edit view refuses a graphic that is not page mapped, so the tab opens on the data text
  // instead and the pop-up is moved to match. A page mapped graphic keeps the representation
  // chosen before.
  if (!HKE_is_page_mapped()) {
    representation_index = HKE_PARSER_DATA_TEXT;
    if (HK_Popup_Button_Qualifier *popup = HK_outlet_popup(parse_type_popup))
      popup->HK_select_item_at_index(HKE_PARSER_DATA_TEXT);
  }
  HKE_show_representation();
}

// ---- Choosing and showing ----

void HKE_Parser_Editor::HKE_choose_representation(ZQ_Root *sender) {
  const uint32_t item = HK_outlet_selected_index(sender ? sender : parse_type_popup);
  // Items 1 to 4 are kept and any other value becomes 0: item 3 shows the PDF text, while 5 or an
  // out-of-range "nothing selected" value falls back to the default representation.
  representation_index = item >= 1 && item <= 4 ? item : 0;
  HKE_show_representation();
}

void HKE_Parser_Editor::HKE_show_representation() {
  switch (representation_index) {
    case 0: HKE_show_default_representation(); break;
    case 1: HKE_show_edit_view(); break;
    case 2: HKE_show_data_text(); break;
    case 3: HKE_show_pdf_text(); break;
    case 4: HKE_show_dictionary_text(); break;
    default: break;
  }
}

void HKE_Parser_Editor::HKE_apply_representation(ZQ_Root *) {
  switch (representation_index) {
    // Index 0 is applied as the edit view because HKE_show_default_representation shows the edit
    // view. An override that shows something else there must change this dispatch too.
    case 0:
    case 1: HKE_apply_edit_view(); break;
    case 2: HKE_parse_data_text(); break;
    case 3: HKE_apply_pdf_text(); break;
    case 4: HKE_parse_dictionary_text(); break;
    default: break;
  }
}

void HKE_Parser_Editor::HKE_show_default_representation() { HKE_show_edit_view(); }

uint8_t HKE_Parser_Editor::HKE_is_page_mapped() {
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(draw_part);
  HK_Coordinate_Mapping *mapping = draw ? draw->get_HK_coordinate_mapping() : nullptr;
  if (!mapping) return draw ? 1 : 0;  // a graphic drawn without mapping sits on its page
  // A mapping that answers itself as its page point mapping is the page's own. One that answers
  // another mapping belongs to a coordinate system inside the page. Without a draw part the method
  // has already answered 0.
  return static_cast<HK_Coordinate_Mapping *>(mapping->get_HK_page_point_mapping()) == mapping ? 1 : 0;
}

ZQ_Root *HKE_Parser_Editor::HKE_data_text_coder() {
  // Both results start as null, so a missing inspector, or a send that writes nothing, ends as "no
  // coder", which the callers test for.
  ZQ_Root *inspector = nullptr;
  KOT_send_for(get_KOT_owner(), "get_KOT_inspected_object", '@', &inspector);
  ZQ_Root *coder = nullptr;
  if (inspector) KOT_send_for(inspector, "get_HKE_data_text_coder", '@', &coder);
  return coder;
}

void HKE_Parser_Editor::place_in_build_view(ZQ_Root *view) {
  auto *container = dynamic_cast<KOI_View *>(build_view);
  auto *child = dynamic_cast<KOI_View *>(view);
  // Nothing moves when the view is already shown. Otherwise the old view leaves before the new one
  // enters and is fitted to the container. shown_view can go without a reference because the
  // editor owns both views passed in here.
  if (container && child && shown_view != view) {
    if (auto *old = dynamic_cast<KOI_View *>(shown_view)) old->KOI_remove_from_superview();
    container->KOI_add_subview(child);
    child->KOI_update_to_frame(container->KOI_bounds);
  }
  shown_view = view;
}

void HKE_Parser_Editor::HKE_install_edit_container() {
  if (!edit_container) {
    auto *container = dynamic_cast<KOI_View *>(build_view);
    // The fallback size serves only while no build view is connected; place_in_build_view fits the
    // frame to the real container later.
    const KOT_Rectangle bounds = container ? container->KOI_bounds : KOT_Rectangle{{0, 0}, {160, 120}};
    auto *made = static_cast<KOI_View *>((new KOI_View)->KOI_init_with_frame(bounds));
    made->set_KOI_auto_resizing_mask(18);
    edit_container = made;
  }
  HKE_load_edit_view();
  place_in_build_view(edit_container);
}

void HKE_Parser_Editor::HKE_load_edit_view() {
  // edit_document doubles as the "already loaded" mark. It is set only after a successful load, so
  // a missing or unreadable template is tried again at the next showing.
  if (!edit_document) {
    auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
    ZQ_Ref<KOF_String> bundle(KOF_new_string(HKE_BUNDLE_NAME));
    KOT_Bundle_Loader *loader = facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr;
    ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
    if (loader) {
      ZQ_Ref<KOF_String> resource(KOF_new_string("subgraphic_edit")), type(KOF_new_string("zqibook")),
          folder(KOF_new_string("templates"));
      loader->KOT_get_path_for_resource_of_type_in_directory(file.get(), resource.get(), type.get(), folder.get());
    }
    KOF_String *path = file->get_KOF_path();
    const std::string text = path ? KOF_text(path) : std::string();
    // Without a loader no path is looked up. The empty text is tested before the file is, and it
    // takes the same way out as a path with no file behind it.
    if (text.empty() || !file->KOF_exists_now()) {
      KOF_console_printf("Parser edit view template at path: %s does not exist!\n", text.c_str());
      return;
    }
    ZQ_Root *loaded = HK_Graphic_Document::KOTN_load_widget_from_file_holder_mode(file.get(), edit_view_holder, 1);
    if (!loaded) {
      KOF_console_printf("Parser edit view template at path: %s cannot be opened!\n", text.c_str());
      return;
    }
    edit_document = loaded;
    // This pointer leads into the loaded document and holds no reference, so it is good only as
    // long as edit_document is kept.
    edit_root_layer = hke_parser_root_layer(loaded);
    if (HK_Layer_Edit *edit = hke_parser_layer_edit(edit_root_layer)) {
      edit->HK_ensure_edit_helpers();
      HK_panel_do(edit, "set_HK_event_qualifier:", static_cast<ZQ_Root *>(event_relay));
      edit->set_HK_interaction_mode(0);
    }
  }
  // Done at each successful call and not just after loading, so a page loaded earlier is also
  // pointed back at the proxy.
  if (KOT_Page_Layer *page = hke_parser_page_of(edit_document))
    HK_panel_do(page, "HK_set_user_facility:", static_cast<ZQ_Root *>(edit_view_holder));
}

void HKE_Parser_Editor::HKE_show_edit_view() {
  HKE_install_edit_container();
  HK_Layer_Edit *edit = hke_parser_layer_edit(edit_root_layer);
  if (edit) {
    // The focus is dropped before the lists are emptied, so it does not stay on the previous copy.
    // The emptying matters to HKE_apply_edit_view, which counts the graphics: a leftover copy
    // beside the new one would make two and turn the result into a group.
    edit->set_HK_focused_graphic(nullptr);
    if (auto *content = dynamic_cast<HK_Layer_Content_Index *>(edit->get_HK_content_index())) content->HK_empty_part_lists();
  }
  auto *graphic = dynamic_cast<KOT_Graphic_Master *>(edited_object);
  // Tested after the clearing above, so a refused graphic does not leave the previous graphic's
  // copy on the page, and apply is switched off with it.
  if (!HKE_is_page_mapped() || !graphic) {
    hke_parser_console(HKE_PARSER_NOT_PAGE_MAPPED);
    HK_outlet_set_enabled(apply_button, 0);
    return;
  }
  if (edit && edit_root_layer) {
    if (KOT_Graphic_Master *copy =
            HKE_shape_copy_for_holder_layer(get_KOT_user_facility(), graphic, edit_view_holder, edit_root_layer)) {
      if (auto *content = dynamic_cast<HK_Layer_Content_Index *>(edit->get_HK_content_index()))
        content->HK_register_graphic(copy);  // the index takes the copy's reference
      else
        copy->KOF_release();
      // The draw part reads its source only once the copy has its place in the layer.
      if (copy->draw_part) copy->draw_part->HK_pull_source_data();
    }
  }
  HK_outlet_set_enabled(apply_button, edit_root_layer ? 1 : 0);
}

void HKE_Parser_Editor::HKE_setup_code_text_view() { HKE_set_up_code_view(text_view); }

void HKE_Parser_Editor::HKE_install_text_view() {
  if (!text_view) {
    auto *container = dynamic_cast<KOI_View *>(build_view);
    const KOT_Rectangle bounds = container ? container->KOI_bounds : KOT_Rectangle{{0, 0}, {160, 120}};
    ZQ_Class *cls = KOI_Scroll_Text_View::KOI_exposed_class();
    // The view is made from the class record that KOI_exposed_class answers. If that gives no
    // scroll text view, the object is released and a plain one is created in its stead.
    ZQ_Root *made = cls ? cls->KOF_alloc() : nullptr;
    auto *scroll = dynamic_cast<KOI_Scroll_Text_View *>(made);
    if (!scroll) {
      if (made) made->KOF_release();
      scroll = new KOI_Scroll_Text_View;
    }
    scroll->KOI_init_with_frame(bounds);
    scroll->set_KOI_auto_resizing_mask(18);
    // Assigned before the setup call, because HKE_setup_code_text_view works on the field and
    // would otherwise get null.
    text_view = scroll;
    HKE_setup_code_text_view();
    if (KOI_Text_View *document_view = scroll->KOI_text_document_view()) {
      ZQ_Ref<KOF_String> name(KOF_new_string("edit"));
      document_view->KOI_update_to_registration_name(name.get());
    }
  }
  // Text now takes the place of the edit view, so the proxy's attachments go; the loaded document
  // itself stays for the next showing.
  HKE_shape_send_refresh(edit_view_holder, "KOT_release_attachments");
  place_in_build_view(text_view);
}

KOF_String *HKE_Parser_Editor::HKE_new_text_of_view() {
  auto *scroll = dynamic_cast<KOI_Scroll_Text_View *>(text_view);
  KOF_String *text = scroll ? scroll->KOI_string() : nullptr;
  // The caller owns the string in both cases; the parse methods hold it in a ZQ_Ref.
  return text ? KOF_new_string(KOF_text(text)) : KOF_new_string("");
}

void HKE_Parser_Editor::HKE_show_text(KOF_String *text) {
  auto *scroll = dynamic_cast<KOI_Scroll_Text_View *>(text_view);
  if (!scroll) return;
  ZQ_Ref<KOF_String> empty(KOF_new_string(""));
  // Null and zero length both become a real empty string, so passing null is how the show methods
  // clear the view.
  scroll->KOI_update_to_string(text && text->length ? text : empty.get());
}

void HKE_Parser_Editor::HKE_show_data_text() {
  HKE_install_text_view();
  auto *scroll = dynamic_cast<KOI_Scroll_Text_View *>(text_view);
  ZQ_Root *coder = HKE_data_text_coder();
  if (!coder) {
    HKE_show_text(nullptr);
    HK_outlet_set_enabled(apply_button, 0);
    return;
  }
  HK_outlet_set_enabled(apply_button, 1);
  if (scroll) scroll->set_KOI_is_editable(1);
  // The coder writes into this string instead of returning one; if it writes nothing, the view
  // shows empty text.
  ZQ_Ref<KOF_String> text(KOF_new_string(""));
  HK_panel_do(coder, "HK_write_data_text:", static_cast<ZQ_Root *>(text.get()));
  HKE_show_text(text.get());
}

void HKE_Parser_Editor::HKE_show_pdf_text() {
  HKE_install_text_view();
  auto *scroll = dynamic_cast<KOI_Scroll_Text_View *>(text_view);
  // Cleared before the early return below, so the text of another representation is not left
  // standing as if it were the PDF. Editing and apply are off because HKE_apply_pdf_text does
  // nothing.
  HKE_show_text(nullptr);
  if (scroll) scroll->set_KOI_is_editable(0);
  HK_outlet_set_enabled(apply_button, 0);
  if (!image_representation) return;
  image_representation->HK_render();
  HKE_show_text(image_representation->get_KOT_path_string());
}

void HKE_Parser_Editor::HKE_show_dictionary_text() {
  HKE_install_text_view();
  auto *scroll = dynamic_cast<KOI_Scroll_Text_View *>(text_view);
  HKE_show_text(nullptr);
  if (scroll) scroll->set_KOI_is_editable(1);
  HK_outlet_set_enabled(apply_button, 1);
  if (!dictionary_coder || !edited_object) return;
  // The encoding is read back from the coder right after this call, so the text shown is that of
  // the graphic as it is now.
  dictionary_coder->KOT_encode_root_object(edited_object);
  HKE_show_text(dictionary_coder->get_KOT_encoding());
}

void HKE_Parser_Editor::HKE_parser_view_event(ZQ_Root *relay) {
  if (auto *r = dynamic_cast<HK_Event_Action_Relay *>(relay)) (void)r->event_kind;
}

// ---- Applying ----

void HKE_Parser_Editor::HKE_parse_dictionary_text() {
  ZQ_Ref<KOF_String> text(HKE_new_text_of_view());
  // Tested before the change is opened, so applying an empty text records nothing to undo.
  if (!text->length) {
    hke_parser_console(HKE_PARSER_EMPTY_TEXT);
    return;
  }
  auto *graphic = dynamic_cast<KOT_Graphic_Master *>(edited_object);
  if (!graphic) return;
  HKE_shape_set_undo_title(this, "Parse Dictionary", HKE_HISTORY_DEFAULT);
  HKE_begin_change();
  // The whole text first decodes into a scratch graphic of the edited
  // graphic's class; only then is it decoded into the graphic itself.
  ZQ_Class *own_class = graphic->get_KOF_class();
  // Each decode gets a coder of its own, so parse_failed and other state of the trial run do not
  // carry over into the real one.
  auto new_coder = [this]() {
    return ZQ_Ref<KOT_Text_Dictionary_Coder>(static_cast<KOT_Text_Dictionary_Coder *>(
        (new KOT_Text_Dictionary_Coder)
            ->KOT_init_with_level_document_owner_options(0, edited_document, owner_graphic,
                                                         hke_parser_options(get_KOT_user_facility()))));
  };
  bool conforms = false;
  {
    ZQ_Ref<KOT_Text_Dictionary_Coder> probe = new_coder();
    ZQ_Root *scratch = probe->KOT_decode_root_object_of_class_from_string(nullptr, own_class, text.get());
    // The class must match exactly; an object of a subclass is refused as well. The null passed as
    // root makes the decoder create the object, which is why it is released here.
    conforms = scratch && !probe->parse_failed && scratch->get_KOF_class() == own_class;
    if (scratch) scratch->KOF_release();
  }
  if (conforms) {
    ZQ_Ref<KOT_Text_Dictionary_Coder> coder = new_coder();
    graphic->KOF_retain();  // the decode takes this reference
    ZQ_Root *answer = coder->KOT_decode_root_object_of_class_from_string(graphic, own_class, text.get());
    conforms = answer == graphic;
    // The reference given to the decode comes back with the answer, so this release balances the
    // retain above.
    if (answer) answer->KOF_release();
  }
  if (!conforms) hke_parser_console(HKE_PARSER_NON_CONFORMING);
  if (draw_part) draw_part->HK_pull_source_data();
  // Refused text also arrives here: no return lies between HKE_begin_change and this call, and one
  // added there would leave the change open.
  HKE_end_change();
}

void HKE_Parser_Editor::HKE_parse_data_text() {
  ZQ_Root *coder = HKE_data_text_coder();
  if (!coder) return;
  // Unlike the dictionary text, an empty text is not refused here but passed on to the coder.
  ZQ_Ref<KOF_String> text(HKE_new_text_of_view());
  HKE_shape_set_undo_title(this, "Parse Data", HKE_HISTORY_DEFAULT);
  HKE_begin_change();
  HK_panel_do(coder, "HK_read_data_text:", static_cast<ZQ_Root *>(text.get()));
  HKE_end_change();
}

// Takes over the caller's reference to made: it is released when the old graphic cannot be found
// and handed to the content index otherwise. A null made is allowed and means that the old graphic
// is only taken away.
void HKE_Parser_Editor::replace_edited_graphic(KOT_Graphic_Master *made) {
  auto *graphic = dynamic_cast<KOT_Graphic_Master *>(edited_object);
  HK_Layer_Edit *layer_edit = hke_parser_layer_edit(owner_graphic);
  if (layer_edit) layer_edit->HK_ensure_edit_helpers();
  auto *content = layer_edit ? dynamic_cast<HK_Layer_Content_Index *>(layer_edit->get_HK_content_index()) : nullptr;
  HK_Graphic_List *list = owner_graphic ? HK_children_of(owner_graphic) : nullptr;
  const uint32_t at = list && graphic ? list->HK_index_of_graphic(graphic) : 0xFFFFFFFFu;
  // 0xFFFFFFFF marks "not in the list". Everything needed is looked up before the history step is
  // recorded, so a refusal leaves no step behind.
  if (!content || at == 0xFFFFFFFFu) {
    hke_parser_console(HKE_PARSER_NOT_FOUND);
    if (made) made->KOF_release();
    return;
  }
  // One layer step holds the whole replacement: the states of the present
  // are taken first, the new graphic is added after them (a master added
  // after the step is inactive in it) and the old one is only deactivated,
  // so undo brings the old graphic back and hides the new one.
  content->HK_rebuild_part_lists();
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("Parse"));
  layer_edit->HK_record_history_type(title.get(), HK_LAYER_HISTORY_SORT);
  layer_edit->set_HK_focused_graphic(nullptr);
  if (made) {
    if (KOT_Graphic_Edit *edit = made->get_KOT_edit_part()) {
      edit->set_KOT_is_being_edited(1);
      edit->set_KOT_is_selected(1);
      edit->set_KOT_size_state(2);
      edit->set_KOT_is_inspectable(1);
      edit->set_KOT_does_show_selection(1);
    }
    content->HK_register_graphic(made);  // the index takes the reference
    // The drawing order puts it where the old graphic was; the master list
    // keeps its order for the step.
    const uint32_t made_index = list->HK_index_of_graphic(made);
    KOF_Unsigned_Array *order = content->get_HK_pending_order();
    if (order && made_index != 0xFFFFFFFFu) {
      // The order must hold one entry for each graphic ahead of the new one. If it does not, it is
      // rebuilt as the plain list order: with made_index 3 and an empty order it becomes 0, 1, 2.
      if (order->length != made_index) {
        order->KOF_remove_all_elements();
        for (uint32_t i = 0; i < made_index; ++i) KOF_unsigned_array_append(order, i);
      }
      // Finds where the old graphic is drawn, which can differ from its list index. With at 1,
      // made_index 4 and the order 2, 1, 3, 0, place is 1; the appended 4 moves to slot 2, giving
      // 2, 1, 4, 3, 0. The new graphic follows the old one directly and stands in its place once
      // that is retired.
      uint32_t place = at;
      for (uint32_t k = 0; k < order->length; ++k)
        if (order->elements[k] == at) place = k;
      KOF_unsigned_array_append(order, made_index);
      order->KOF_move_element_from_to(order->length - 1, place + 1);
    }
  }
  // Retired only now, since the order above was worked out while the old graphic still had its
  // place. When made is null, this is the whole replacement.
  content->HK_retire_graphic(graphic);
  content->HK_rebuild_part_lists();
  if (made) layer_edit->set_HK_focused_graphic(made);
  // The inspector turns to what the layer now shows (the new graphic), so
  // that it no longer edits the graphic that was replaced.
  layer_edit->KOT_show_in_inspector(owner);
  // This path does not use HKE_begin_change and HKE_end_change, so the redraw and the document's
  // change mark are made here.
  if (page_layer) page_layer->KOT_display_all();
  if (auto *holder = dynamic_cast<KOT_Controls_Holder *>(edited_document)) holder->KOTN_mark_changed();
}

void HKE_Parser_Editor::HKE_apply_edit_view() {
  HK_Graphic_List *children = edit_root_layer ? HK_children_of(edit_root_layer) : nullptr;
  if (!children || !owner_graphic) return;
  const uint32_t count = children->get_HK_graphic_count();
  KOT_Graphic_Master *made = nullptr;
  // A page with no graphics leaves made null, so applying an emptied edit view removes the
  // graphic. A single graphic is copied and not moved, so the edit page keeps its own.
  if (count == 1) {
    made = HKE_shape_copy_for_holder_layer(get_KOT_user_facility(), children->HK_graphic_at_index(0),
                                           edited_document, owner_graphic);
  } else if (count > 1) {
    // One graphic can be replaced by only one, so several are gathered: three graphics on the edit
    // page come back as one group of three copies.
    HK_Class_Information *information = HK_Group::HK_class_information();
    made = information ? information->HK_new_graphic_with_parent(owner_graphic) : nullptr;
    auto *group = made ? dynamic_cast<HK_Group_Source *>(made->source_part) : nullptr;
    HK_Graphic_List *members = group ? group->get_HK_graphic_list() : nullptr;
    if (members) {
      for (uint32_t i = 0; i < count; ++i)
        if (KOT_Graphic_Master *copy = HKE_shape_copy_for_holder_layer(
                get_KOT_user_facility(), children->HK_graphic_at_index(i), edited_document, owner_graphic))
          members->HK_add_graphic(copy);  // the group's list takes the reference
      // The members are deselected because replace_edited_graphic selects the group itself. The
      // bounds are computed once, after the last copy is in.
      members->HK_set_all_selected(0);
      members->HK_recompute_bounds();
    }
    if (made && made->source_part) made->source_part->HK_update_geometry();
  }
  // Follows the geometry update above, so the draw part reads the group's final source data.
  if (made && made->draw_part) made->draw_part->HK_pull_source_data();
  replace_edited_graphic(made);
}
