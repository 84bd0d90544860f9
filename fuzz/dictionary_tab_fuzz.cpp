// Applies arbitrary bytes as the lines of the Dictionary tab to a part of a
// circle: the first byte picks the part (name, draw, source, container or
// edit part) and whether the part starts with a dictionary (a widget
// name). Only the dictionary and the values it holds may be made from the
// text: a counting class registered under a name the text may spell is
// never instantiated, and nothing read may crash or leak.
#include "editors/shapes/hke_dictionary_editor.h"
#include "editors/shapes/hke_label_editor.h"
#include "engine/kinds/hk_circle.h"
#include "engine/parts/hk_class_information.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cstdlib>
#include <string>

static int fzdt_made = 0;

namespace {

// A class the text may name ("FZDT_Counted"): making one is a failure.
class FZDT_Counted : public ZQ_Root {
  ZQ_DECLARE_CLASS(FZDT_Counted)
 public:
  FZDT_Counted() { ++fzdt_made; }
};
ZQ_DEFINE_CLASS(FZDT_Counted, ZQ_Root, {}, {})

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1 || size > 65536) return 0;
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  const uint8_t mode = data[0];
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(1);
  ZQ_Ref<KOT_Graphic_Master> circle(HK_Circle::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  if (circle && (mode & 8) && circle->name_part) {
    ZQ_Ref<KOF_Widestring> name((new KOF_Widestring)->KOF_init_from_utf8("Sun"));
    circle->name_part->set_KOT_widget_name(name.get());
  }
  ZQ_Ref<HKE_Dictionary_Editor> tab(static_cast<HKE_Dictionary_Editor *>(
      (new HKE_Dictionary_Editor)->KOT_init_with_user_facility_index(nullptr, 0)));
  tab->HKE_build_tabs();
  tab->set_HKE_part_choice(mode % 5);
  tab->KOT_attach_to_graphic(circle.get());
  ZQ_Ref<KOF_String> text(KOF_new_string(std::string(reinterpret_cast<const char *>(data + 1), size - 1)));
  tab->get_HKE_lines_table()->HKE_set_lines_from_text(text.get());
  tab->HKE_apply_dictionary(nullptr);
  tab->HKE_refresh_dictionary_table();
  tab->HKE_apply_dictionary(nullptr);
  tab->KOT_forget_edited_object(nullptr);
  KOT_set_run_mode(saved_mode);
  if (fzdt_made != 0) std::abort();
  return 0;
}
