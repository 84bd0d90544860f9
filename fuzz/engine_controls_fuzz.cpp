// Fuzzes the event handling of the qualifiers and control behaviours:
// arbitrary event records (kinds, locations, click counts, modifiers and
// Return keys, some nil) go to both trap qualifiers, a button, a stepper
// and a pop-up bound to a rectangle in a layer, and arbitrary chosen and
// selected indexes to the pop-up, which must never keep an index outside
// its list.
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_public_graphic_interface.h"
#include "engine/parts/hk_event_qualifier_interface.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/controls/hk_trap_qualifier.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_class_information.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <cstdlib>
#include <string>

namespace {

// The public object of the rectangle.
class Controls_Fuzz_Public : public HK_Event_Qualifier_Interface, public HK_Public_Graphic_Interface {
  ZQ_DECLARE_CLASS(Controls_Fuzz_Public)
 public:
  KOT_Graphic_Master *master = nullptr;
  ZQ_Ref<ZQ_Root> behaviour;
  KOT_Graphic_Master *get_KOT_graphic_master() override { return master; }
  ZQ_Root *get_HK_control_behavior() override { return behaviour.get(); }
  void set_HK_control_behavior(ZQ_Root *b) override { behaviour = ZQ_Ref<ZQ_Root>::retaining(b); }
  void resetHitParameters() override {}
  void retrieveHitParameters() override {}
  uint8_t HK_handle_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) override { return 1; }
  void HK_did_handle_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) override {}
};

const uint32_t k_controls_fuzz_kinds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 101, 111, 112, 121, 123, 0, 10001, 7777};

}  // namespace

ZQ_DEFINE_CLASS(Controls_Fuzz_Public, HK_Event_Qualifier_Interface, {}, {})

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  ZQ_Ref<KOT_Graphic_Master> layer(HK_Layer::HK_class_information()->HK_new_graphic_with_widget(nullptr));
  // The caller owns a new graphic; the layer does not list it.
  ZQ_Ref<KOT_Graphic_Master> held(HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(layer.get()));
  KOT_Graphic_Master *graphic = held.get();
  if (graphic && graphic->source_part) graphic->source_part->HK_set_frame(KOT_Rectangle{{0, 0}, {40, 40}});
  ZQ_Ref<Controls_Fuzz_Public> object(static_cast<Controls_Fuzz_Public *>((new Controls_Fuzz_Public)->KOF_init()));
  object->master = graphic;
  ZQ_Ref<HK_Trap_Qualifier> trap((new HK_Trap_Qualifier)->HK_init_with_public_graphic(object.get()));
  ZQ_Ref<HK_Graphic_Trap_Qualifier> graphic_trap(
      (new HK_Graphic_Trap_Qualifier)->HK_init_with_public_graphic(object.get()));
  ZQ_Ref<HK_Button_Behavior> button((new HK_Button_Behavior)->HK_init_with_public_graphic(object.get()));
  ZQ_Ref<HK_Stepper_Behavior> stepper((new HK_Stepper_Behavior)->HK_init_with_public_graphic(object.get()));
  ZQ_Ref<HK_Popup_Button_Qualifier> popup((new HK_Popup_Button_Qualifier)->HK_init_with_public_graphic(object.get()));
  HK_Owned_Qualifier *qualifiers[] = {trap.get(), graphic_trap.get(), button.get(), stepper.get(), popup.get()};
  ZQ_Root *edit = layer->edit_part;
  // Eight bytes an event: kind, x, y, click count, modifiers, key, chosen
  // index, flags (nil event, pull-down, button type).
  for (size_t at = 0; at + 8 <= size; at += 8) {
    const uint8_t *b = data + at;
    ZQ_Ref<KOT_Event_Record> event((new KOT_Event_Record)->KOF_init());
    event->location = KOT_Point{static_cast<double>(b[1]) - 64, static_cast<double>(b[2]) - 64};
    event->click_count = b[3] & 3;
    event->modifier_flags = static_cast<uint32_t>(b[4]) << 16;
    event->category = b[4] & 3;
    ZQ_Ref<KOF_Widestring> characters((new KOF_Widestring)->KOF_init_from_utf8(std::string(1, char(b[5] & 0x7f))));
    event->set_KOT_characters(characters.get());
    const uint32_t kind = k_controls_fuzz_kinds[b[0] % (sizeof k_controls_fuzz_kinds / sizeof *k_controls_fuzz_kinds)];
    button->set_HK_button_type(b[7] >> 3);
    for (HK_Owned_Qualifier *q : qualifiers) q->HK_handle_event_edit_event(kind, edit, (b[7] & 1) ? nullptr : event.get());
    // The pop-up's list, selection and choice.
    popup->set_HK_popup_mode((b[7] >> 1) & 1);
    if ((b[6] & 7) == 0) popup->HK_remove_all_items();
    else if ((b[6] & 7) < 4) popup->HK_add_item_with_title(characters.get());
    popup->HK_select_item_at_index(b[6] == 0xff ? HK_NO_INDEX : b[6] >> 3);
    ZQ_Ref<HK_Control_Item> stray((new HK_Control_Item)->HK_init_with_title(nullptr));
    stray->set_HK_tag(b[6] >> 2);
    popup->HK_choose_item(popup->HK_item_at_index(b[6] >> 4) ? popup->HK_item_at_index(b[6] >> 4) : stray.get());
    const uint32_t selected = popup->get_HK_selected_index();
    if (selected != HK_NO_INDEX && selected >= popup->get_HK_item_count()) abort();
  }
  object->behaviour.reset(nullptr);
  return 0;
}
