// Applies arbitrary bytes as the Parser tab's dictionary text to a circle.
// Only classes of the decodable list may be made from the text, and the
// circle is written only by a text that decodes whole into a circle: a
// counting class the text may name is never instantiated, and nothing read
// may crash or leak.
#include "editors/shapes/hke_parser_editor.h"
#include "engine/kinds/hk_circle.h"
#include "engine/parts/hk_class_information.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cstdlib>
#include <string>

static int fzpt_made = 0;
namespace {

// A circle the text may name ("FZPT_Counted_Circle"): making one is a failure.
class FZPT_Counted_Circle : public HK_Circle {
  ZQ_DECLARE_CLASS(FZPT_Counted_Circle)
 public:
  FZPT_Counted_Circle() { ++fzpt_made; }
};
ZQ_DEFINE_CLASS(FZPT_Counted_Circle, HK_Circle, {}, {})

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 65536) return 0;
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(1);
  ZQ_Ref<KOT_Graphic_Master> circle(HK_Circle::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  ZQ_Ref<HKE_Parser_Editor> tab(static_cast<HKE_Parser_Editor *>(
      (new HKE_Parser_Editor)->KOT_init_with_user_facility_index(nullptr, 0)));
  tab->KOT_attach_to_graphic(circle.get());
  tab->set_HKE_representation_index(4);
  tab->HKE_show_representation();
  ZQ_Ref<KOF_String> text(KOF_new_string(std::string(reinterpret_cast<const char *>(data), size)));
  tab->HKE_show_text(text.get());
  tab->HKE_parse_dictionary_text();
  tab->HKE_show_representation();
  tab->HKE_parse_dictionary_text();
  tab->KOT_forget_edited_object(nullptr);
  KOT_set_run_mode(saved_mode);
  if (fzpt_made != 0) std::abort();
  return 0;
}
