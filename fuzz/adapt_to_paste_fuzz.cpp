// Drives the Edit menus' Adapt To Paste with arbitrary clipboard bytes:
// the first byte picks the coder format (even: the bytes as they come,
// read as a text archive unless they carry the binary header; odd: a
// genuine binary archive header followed by the bytes) and whether one
// graphic or a layer's graphics are adapted. Only classes of the
// decodable list are made, and a pasted graphic of another kind than its
// target is refused; nothing read may crash or leak.
#include "editors/framework/hke_edit_menus.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "editors/framework/hke_graphic_editor.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_class_information.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cstring>
#include <string>

namespace {

// Edit menus whose clipboard is the fuzz input's.
class FZAP_Graphic_Menu : public HKE_Graphic_Edit_Menu {
  ZQ_DECLARE_CLASS(FZAP_Graphic_Menu)
 public:
  ZQ_Root *service = nullptr;
  ZQ_Root *HKE_copy_service() override { return service; }
};
ZQ_DEFINE_CLASS(FZAP_Graphic_Menu, HKE_Graphic_Edit_Menu, {}, {})

class FZAP_Layer_Menu : public HKE_Layer_Edit_Menu {
  ZQ_DECLARE_CLASS(FZAP_Layer_Menu)
 public:
  ZQ_Root *service = nullptr;
  ZQ_Root *HKE_copy_service() override { return service; }
};
ZQ_DEFINE_CLASS(FZAP_Layer_Menu, HKE_Layer_Edit_Menu, {}, {})


// The header of a genuine binary archive (of an empty graphic list).
const std::string &fuzz_adapt_binary_header() {
  static const std::string header = [] {
    KOT_Encoding_Options_Record options = KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION);
    options.does_compress_encoding = 0;
    ZQ_Ref<HK_Graphic_List> list((new HK_Graphic_List)->init_HK_with_capacity_frame_adapter(1, 0));
    ZQ_Ref<KOT_Binary_Dictionary_Coder> coder(static_cast<KOT_Binary_Dictionary_Coder *>(
        (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, options)));
    coder->KOT_encode_root_object(list.get());
    KOF_String *encoding = coder->get_KOT_encoding();
    const uint32_t n = encoding && encoding->length >= 52 ? 52 : 0;
    return std::string(encoding && n ? encoding->characters : "", n);
  }();
  return header;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1 || size > 65536) return 0;
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  const uint8_t mode = data[0];
  std::string bytes;
  if (mode & 1) bytes = fuzz_adapt_binary_header();
  bytes.append(reinterpret_cast<const char *>(data + 1), size - 1);

  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(1);
  ZQ_Ref<KOT_Copy_Service> service(static_cast<KOT_Copy_Service *>((new KOT_Copy_Service)->KOF_init()));
  ZQ_Ref<KOF_String> clipboard((new KOF_String)->KOF_init_with_capacity(uint32_t(bytes.size() + 1)));
  if (!bytes.empty()) clipboard->KOF_copy_characters_length(bytes.data(), uint32_t(bytes.size()));
  service->KOT_write_data_of_type(clipboard.get(), service->get_KOT_definition_type());

  ZQ_Ref<KOT_Graphic_Master> layer(HK_Layer::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  for (uint32_t i = 0; layer && i < 2; ++i) {
    KOT_Graphic_Master *target = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(layer.get());
    if (!target) continue;
    if (auto *holder = dynamic_cast<HK_Graphic_List_Holder_Interface *>(layer.get())) {
      if (HK_Graphic_List *list = holder->get_HK_graphic_list()) {
        list->HK_add_graphic(target);
        continue;
      }
    }
    target->KOF_release();
  }
  ZQ_Ref<HKE_Graphic_Editor> host(static_cast<HKE_Graphic_Editor *>(
      (new HKE_Graphic_Editor)->KOT_init_with_user_facility_index(nullptr, 0)));
  auto *holder = dynamic_cast<HK_Graphic_List_Holder_Interface *>(layer.get());
  HK_Graphic_List *targets = holder ? holder->get_HK_graphic_list() : nullptr;
  if (mode & 2) {
    host->KOT_attach_to_graphic(layer.get());
    host->set_HKE_edit_scope(1);
    ZQ_Ref<FZAP_Layer_Menu> menu(static_cast<FZAP_Layer_Menu *>(
        (new FZAP_Layer_Menu)->HKE_init_with_editor_index(host.get(), 0)));
    menu->service = service.get();
    menu->HKE_attach_to_host_editor(host.get());
    menu->HKE_adapt_to_paste(nullptr);
  } else if (targets && targets->get_HK_graphic_count()) {
    host->KOT_attach_to_graphic(targets->HK_graphic_at_index(0));
    ZQ_Ref<FZAP_Graphic_Menu> menu(static_cast<FZAP_Graphic_Menu *>(
        (new FZAP_Graphic_Menu)->HKE_init_with_editor_index(host.get(), 0)));
    menu->service = service.get();
    menu->HKE_attach_to_host_editor(host.get());
    menu->HKE_adapt_to_paste(nullptr);
  }
  host->KOT_forget_edited_object(nullptr);
  KOT_set_run_mode(saved_mode);
  return 0;
}
