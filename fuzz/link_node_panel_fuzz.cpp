// Link-node archives, text delivered to panel fields and folder bookmark
// records, from arbitrary bytes. The first byte modulo 3 chooses:
// - 0: the rest is a link-node archive, read by the binary and by the
//   text dictionary coder (decodable classes only); each node read is
//   linked under a fixed parent in the order the byte's bits give, walked to
//   its root and along its path, and re-encoded.
// - 2: the rest is a bookmark record; one that resolves must name an
//   absolute path, and its own record must resolve to the same path.
// - 1: the rest is "<name>\n<text>"; the text goes to the field of that
//   name of an enter-data panel in every mode 0-7 (the second byte of the
//   rest picks which first); a name that is no text field must answer nil.
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "fuzz/coder_fuzz_support.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_text.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_component_registry.h"
#include "toolkit/kit/koi_web_view.h"
#include "toolkit/kit/kot_link_node.h"
#include "toolkit/model/view/kot_selector_panels.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A template graphic as the registry reaches it by name.
class ZQF_Panel_Graphic : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQF_Panel_Graphic)
 public:
  ZQ_Root *control = nullptr;
  ZQ_Root *get_HK_draw_part() { return this; }
  ZQ_Root *get_HK_adapter_value() { return control; }
  ~ZQF_Panel_Graphic() override { ZQ_RELEASE(control); }
};
const ZQ_Method_Entry k_fuzz_graphic_methods[] = {
    ZQ_METHOD("get_HK_draw_part", &ZQF_Panel_Graphic::get_HK_draw_part),
    ZQ_METHOD("get_HK_adapter_value", &ZQF_Panel_Graphic::get_HK_adapter_value),
};
ZQ_DEFINE_CLASS(ZQF_Panel_Graphic, ZQ_Root, k_fuzz_graphic_methods, {})

// An enter-data panel whose template holds a label, a text field and a
// button, connected through the registry.
class ZQF_Enter_Panel : public KOT_Enter_Data_Selector {
  ZQ_DECLARE_CLASS(ZQF_Enter_Panel)
 public:
  std::vector<ZQ_Ref<ZQF_Panel_Graphic>> graphics;
  uint8_t KOT_load_interface(KOF_String *) override {
    KOT_register_outlets();
    const char *names[] = {"title_label", "data_text_field", "enter_button"};
    for (const char *name : names) {
      ZQ_Ref<ZQF_Panel_Graphic> graphic(static_cast<ZQF_Panel_Graphic *>((new ZQF_Panel_Graphic)->KOF_init()));
      if (std::strstr(name, "label")) {
        graphic->control = (new KOI_Label)->KOF_init();
      } else if (std::strstr(name, "field")) {
        graphic->control = (new KOI_Text_Field)->KOF_init();
      } else {
        graphic->control = (new KOI_Button)->KOF_init();
      }
      ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init_with_capacity(32));
      text->KOF_append_characters_length(name, static_cast<uint32_t>(std::strlen(name)));
      KOI_connect_control_named_context(graphic.get(), text.get(), 0);
      graphics.push_back(graphic);
    }
    KOT_configure_controls();
    return 1;
  }
};
ZQ_DEFINE_CLASS(ZQF_Enter_Panel, KOT_Enter_Data_Selector, {}, {})

void fuzz_link_nodes(const uint8_t *data, size_t size) {
  const uint8_t order = size ? data[0] : 0;
  std::vector<char> bytes(data + (size ? 1 : 0), data + size);
  ZQ_Ref<KOF_String> archive(exact_string_of(bytes));
  ZQ_Ref<KOT_Link_Node> parent((new KOT_Link_Node)->KOF_init());
  KOT_Encoding_Options_Record options = {};
  options.does_decode_class = 1;
  options.does_encode_class = 1;
  options.security_type = 2;
  options.does_keep_silent = 1;
  for (int binary = 0; binary < 2; ++binary) {
    ZQ_Ref<KOT_Dictionary_Coder> coder(
        binary ? (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, options)
               : (new KOT_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, options));
    coder->set_KOT_context(parent.get());
    ZQ_Ref<ZQ_Root> decoded(coder->KOT_decode_root_object_from_string(nullptr, archive.get()));
    auto *node = dynamic_cast<KOT_Link_Node *>(decoded.get());
    if (!node) continue;
    if (node->get_KOT_coder_context() != parent.get()) std::abort();
    if (order & 1) parent->KOT_add_child(node);
    if (order & 2) node->KOT_add_child(parent.get());
    if (order & 4) node->KOT_add_child(node);
    node->get_KOT_root_node();
    ZQ_Ref<KOF_Object_Array> path(node->KOT_path_to_root());
    ZQ_Ref<KOF_String> again((new KOF_String)->KOF_init());
    KOT_Text_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(node, again.get(), nullptr, options);
    if (order & 8) node->KOT_detach_from_parents();
  }
  // The decoded nodes are gone: the parent must list none of them.
  if (parent->get_KOT_children()->length || parent->get_KOT_parents()->length) std::abort();
}

void fuzz_panel_text(const uint8_t *data, size_t size) {
  const std::string input(reinterpret_cast<const char *>(data), size);
  const size_t line = input.find('\n');
  const std::string name = input.substr(0, line);
  const std::string text = line == std::string::npos ? std::string() : input.substr(line + 1);
  ZQ_Ref<KOT_Enter_Data_Selector> panel(static_cast<KOT_Enter_Data_Selector *>(
      (new ZQF_Enter_Panel)->KOT_init_with_selector_manager_variant(nullptr, 101)));
  ZQ_Ref<KOF_String> field_name((new KOF_String)->KOF_init_with_capacity(16));
  field_name->KOF_append_characters_length(name.data(), static_cast<uint32_t>(name.size()));
  ZQ_Ref<KOF_Widestring> value((new KOF_Widestring)->KOF_init());
  value->KOF_set_from_utf8(text);
  const uint32_t first = size > 1 ? data[1] % 8 : 0;
  for (uint32_t step = 0; step < 8; ++step) {
    const uint32_t mode = (first + step) % 8;
    ZQ_Root *answer = panel->KOT_deliver_text_to_field_named_mode(value.get(), field_name.get(), mode);
    const bool is_field = name == "data_text_field";
    if (is_field != (answer != nullptr)) std::abort();
  }
  panel->KOT_enter_data(nullptr);
  panel->KOT_cancel_data(nullptr);
}

void fuzz_bookmark(const uint8_t *data, size_t size) {
  ZQ_Ref<KOF_Bytes> bytes((new KOF_Bytes)->KOF_init_with_capacity(static_cast<uint32_t>(size) + 1));
  bytes->KOF_bytes_copy_elements_count(data, static_cast<uint32_t>(size));
  ZQ_Ref<KOI_URL> url(KOI_URL::KOI_url_by_resolving_bookmark_data(bytes.get()));
  if (!url) return;
  KOF_String *path = url->get_KOT_path();
  if (!path || path->length == 0 || path->characters[0] != '/') std::abort();
  ZQ_Ref<KOF_Bytes> again((new KOF_Bytes)->KOF_init());
  url->KOI_get_security_scoped_bookmark_data(again.get());
  ZQ_Ref<KOI_URL> back(KOI_URL::KOI_url_by_resolving_bookmark_data(again.get()));
  if (!back || back->get_KOT_path()->length != path->length ||
      std::memcmp(back->get_KOT_path()->characters, path->characters, path->length) != 0)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  switch (data[0] % 3) {
    case 0:
      fuzz_link_nodes(data + 1, size - 1);
      break;
    case 1:
      fuzz_panel_text(data + 1, size - 1);
      break;
    default:
      fuzz_bookmark(data + 1, size - 1);
      break;
  }
  return 0;
}
