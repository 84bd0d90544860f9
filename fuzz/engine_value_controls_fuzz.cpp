// Fuzzes the value controls' event handling: arbitrary event sequences
// (kinds, locations, modifiers, keys, key codes, wheel deltas, some nil
// events) and arbitrary values (NaN, infinities, huge numbers, ranges
// upside down, member indices far past the list) go to a slider, a dial, a
// colour well, a control group, a colour map and a graphic action bound to
// graphics of a layer. A slider's value at any point must stay within its
// range whenever the range is a finite, ordered one.
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_public_graphic_interface.h"
#include "engine/parts/hk_event_qualifier_interface.h"
#include "engine/controls/hk_color_well_behavior.h"
#include "engine/controls/hk_dial_behavior.h"
#include "engine/controls/hk_graphic_control_qualifiers.h"
#include "engine/controls/hk_group_control_qualifier.h"
#include "engine/controls/hk_slider_behavior.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_point_map.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_class_information.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

// The public object of a control graphic.
class Value_Fuzz_Public : public HK_Event_Qualifier_Interface, public HK_Public_Graphic_Interface {
  ZQ_DECLARE_CLASS(Value_Fuzz_Public)
 public:
  // A plain pointer that keeps nothing alive. Value_Fuzz_Control sets it from its graphic, and the
  // member loop sets it from a child, so those references must outlast every use of this object.
  KOT_Graphic_Master *master = nullptr;
  // Owned: the setter below takes a reference of its own, so a behaviour stored here stays alive
  // until it is replaced, reset or this object goes.
  ZQ_Ref<ZQ_Root> behaviour;
  KOT_Graphic_Master *get_KOT_graphic_master() override { return master; }
  ZQ_Root *get_HK_control_behavior() override { return behaviour.get(); }
  void set_HK_control_behavior(ZQ_Root *b) override { behaviour = ZQ_Ref<ZQ_Root>::retaining(b); }
  void resetHitParameters() override {}
  void retrieveHitParameters() override {}
  // Answers 1 for every event without looking at it, so the outcome depends on the behaviour
  // alone.
  uint8_t HK_handle_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) override { return 1; }
  void HK_did_handle_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) override {}
};

const uint32_t k_value_fuzz_kinds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 101, 111, 112, 121, 123, 0, 10001};
const uint32_t k_value_fuzz_keys[] = {0xF700, 0xF701, 0xF702, 0xF703, 0xF729, 0xF72B, 0xF72C, 0xF72D, 13, 'a'};
// Sixteen entries, so the low four bits of a byte choose one: 8 gives NaN, 9 infinity and 0xff the
// last entry, 255.
const double k_value_fuzz_numbers[] = {0, 1, -1, 0.5, 1e300, -1e300, 1e-300, 6.283185307179586,
                                       std::numeric_limits<double>::quiet_NaN(),
                                       std::numeric_limits<double>::infinity(),
                                       -std::numeric_limits<double>::infinity(), 1.7976931348623157e308,
                                       -0.0, 100, 3.14159, 255};

// The remainder keeps any byte inside the table, and entries can be added without touching the
// callers: 24 % 16 = 8 gives NaN.
double value_fuzz_number(uint8_t b) { return k_value_fuzz_numbers[b % (sizeof k_value_fuzz_numbers / sizeof *k_value_fuzz_numbers)]; }

// A control graphic in the layer with rectangle (or polygon) children.
struct Value_Fuzz_Control {
  // Members are destroyed in reverse order once the destructor body has run: the public object
  // first, then the children, then this graphic, so object->master does not dangle while the
  // object is being released.
  ZQ_Ref<KOT_Graphic_Master> graphic;
  std::vector<ZQ_Ref<KOT_Graphic_Master>> children;
  ZQ_Ref<Value_Fuzz_Public> object{static_cast<Value_Fuzz_Public *>((new Value_Fuzz_Public)->KOF_init())};
  Value_Fuzz_Control(KOT_Graphic_Master *layer, HK_Class_Information *kind, KOT_Rectangle frame, int parts,
                     int polygons = 0) {
    graphic.reset(kind->HK_new_graphic_with_parent(layer));
    // Only a kind with a bounds part takes the frame here; for the others it is silently skipped.
    if (graphic && graphic->bounds_part) graphic->bounds_part->bounds.reference = frame;
    HK_Graphic_List *list = HK_children_of(graphic.get());
    // A graphic without a child list ends the loop at once and leaves children empty. The first
    // polygons parts are polygons and the rest rectangles: the well's 4 and 2 give polygons at 0
    // and 1, rectangles at 2 and 3.
    for (int i = 0; list && i < parts; ++i) {
      HK_Class_Information *part_kind = i < polygons ? HK_Polygon::HK_class_information() : HK_Rectangle::HK_class_information();
      children.emplace_back(part_kind->HK_new_graphic_with_parent(graphic.get()));
      if (!children.back()) continue;
      if (children.back()->source_part) children.back()->source_part->HK_set_frame(frame);
      // Creation with a parent may already have listed the child, so it is added only when absent;
      // otherwise it could appear twice.
      if (!list->HK_contains_graphic(children.back().get())) list->HK_add_graphic(children.back().get());
    }
    object->master = graphic.get();
  }
  // The behaviour is let go first, while the graphic and its parts still exist. The list is
  // emptied next, with children still holding references to the parts.
  ~Value_Fuzz_Control() {
    object->behaviour.reset(nullptr);
    if (HK_Graphic_List *list = HK_children_of(graphic.get())) list->HK_remove_all_graphics();
  }
};

}  // namespace

ZQ_DEFINE_CLASS(Value_Fuzz_Public, HK_Event_Qualifier_Interface, {}, {})

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  // The layer and everything on it are built anew for each input, so no state passes between
  // inputs and a failing input can be replayed alone.
  ZQ_Ref<KOT_Graphic_Master> layer(HK_Layer::HK_class_information()->HK_new_graphic_with_widget(nullptr));
  HK_Class_Information *layer_kind = HK_Layer::HK_class_information();
  Value_Fuzz_Control slider_graphic(layer.get(), layer_kind, {{0, 0}, {100, 10}}, 2);
  Value_Fuzz_Control dial_graphic(layer.get(), layer_kind, {{0, 20}, {40, 60}}, 2);
  Value_Fuzz_Control well_graphic(layer.get(), layer_kind, {{50, 20}, {90, 40}}, 4, 2);
  Value_Fuzz_Control group_graphic(layer.get(), layer_kind, {{0, 70}, {60, 90}}, 3);
  // The colour map on a point map, as the colour panel's spectrum: the
  // behaviour fills its grid.
  Value_Fuzz_Control map_graphic(layer.get(), HK_Point_Map::HK_class_information(), {{0, 0}, {10, 10}}, 0);
  Value_Fuzz_Control action_graphic(layer.get(), HK_Rectangle::HK_class_information(), {{20, 0}, {30, 10}}, 0);
  // The group's members are buttons reached through public objects of their own.
  std::vector<ZQ_Ref<Value_Fuzz_Public>> member_objects;
  for (auto &member : group_graphic.children) {
    member_objects.emplace_back(static_cast<Value_Fuzz_Public *>((new Value_Fuzz_Public)->KOF_init()));
    member_objects.back()->master = member.get();
    ZQ_Ref<HK_Button_Behavior> button((new HK_Button_Behavior)->HK_init_with_public_graphic(member_objects.back().get()));
    button->HK_attach_public_graphic(member_objects.back().get());
  }
  ZQ_Ref<HK_Slider_Behavior> slider((new HK_Slider_Behavior)->HK_init_with_public_graphic(slider_graphic.object.get()));
  ZQ_Ref<HK_Dial_Behavior> dial((new HK_Dial_Behavior)->HK_init_with_public_graphic(dial_graphic.object.get()));
  ZQ_Ref<HK_Color_Well_Behavior> well((new HK_Color_Well_Behavior)->HK_init_with_public_graphic(well_graphic.object.get()));
  // Comes after the loop above, so the group is initialised when its three members already have
  // their buttons attached.
  ZQ_Ref<HK_Group_Control_Qualifier> group(
      (new HK_Group_Control_Qualifier)->HK_init_with_public_graphic(group_graphic.object.get()));
  ZQ_Ref<HK_Color_Map_Behavior> map((new HK_Color_Map_Behavior)->HK_init_with_public_graphic(map_graphic.object.get()));
  ZQ_Ref<HK_Graphic_Action_Behavior> action(
      (new HK_Graphic_Action_Behavior)->HK_init_with_public_graphic(action_graphic.object.get()));
  // Borrowed pointers: the references above own the behaviours and outlive this array.
  HK_Control_Qualifier *behaviours[] = {slider.get(), dial.get(), well.get(), group.get(), map.get(), action.get()};
  ZQ_Root *edit = layer->edit_part;
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init());
  // Eight bytes a step: kind, x, y, modifiers, key, wheel deltas, a number,
  // and flags (nil event, which value to set, the group's index).
  for (size_t at = 0; at + 8 <= size; at += 8) {
    // The loop condition admits whole steps only, so leftover bytes are ignored: 20 bytes give two
    // steps and drop four.
    const uint8_t *b = data + at;
    ZQ_Ref<KOT_Event_Record> event((new KOT_Event_Record)->KOF_init());
    // Both coordinates normally start at -64, so points fall before, on and beyond the frames; x =
    // 114 becomes 50. An x byte of 0xff takes a table number instead, so b[6] = 8 makes x NaN.
    event->location = KOT_Point{b[1] == 0xff ? value_fuzz_number(b[6]) : double(b[1]) - 64, double(b[2]) - 64};
    // The low four bits land in bits 16 to 19: 0x05 becomes 0x50000.
    event->modifier_flags = uint32_t(b[3] & 0x0f) << 16;
    // The high four bits give codes 54 to 69. The repeat flag below is the top one of those bits,
    // so repeats come with codes 62 to 69 only.
    event->key_code = 54 + (b[3] >> 4);
    event->is_repeat = b[3] >> 7;
    const uint32_t key = k_value_fuzz_keys[b[4] % (sizeof k_value_fuzz_keys / sizeof *k_value_fuzz_keys)];
    ZQ_Ref<KOF_Widestring> characters((new KOF_Widestring)->KOF_init());
    characters->KOF_widestring_append_element(key);
    event->set_KOT_characters(characters.get());
    // Bits 0 and 1 switch the two deltas on, and the remaining bits are shared by both choices.
    // With b[5] = 19, delta_y takes entry 9, infinity, and delta_x takes entry 4, 1e300.
    event->delta_y = (b[5] & 1) ? value_fuzz_number(b[5] >> 1) : 0;
    event->delta_x = (b[5] & 2) ? value_fuzz_number(b[5] >> 2) : 0;
    const uint32_t kind = k_value_fuzz_kinds[b[0] % (sizeof k_value_fuzz_kinds / sizeof *k_value_fuzz_kinds)];
    // Every behaviour gets the same event, before this step's value is set, so events meet the
    // values left by earlier steps.
    for (HK_Control_Qualifier *behaviour : behaviours)
      behaviour->HK_handle_event_edit_event(kind, edit, (b[7] & 1) ? nullptr : event.get());
    const double number = value_fuzz_number(b[6]);
    // Bits 1 to 3 choose the action, apart from the nil flag in bit 0: b[7] = 0x0b sends a nil
    // event and then sets the member count.
    switch ((b[7] >> 1) & 7) {
      case 0: slider->set_HK_control_value(number); break;
      // The limits are set independently and in any order, which is how a range comes to be upside
      // down or not finite.
      case 1: slider->set_HK_control_minimum(number); break;
      case 2: slider->set_HK_control_maximum(number); break;
      case 3: dial->HK_update_angle(number); break;
      // The byte fills both ends of the index: 5 becomes 0x05000005, far past three members, while
      // 0 stays a real index and 0xff means no member.
      case 4: group->HK_select_button_at_index(b[6] == 0xff ? HK_NO_MEMBER : uint32_t(b[6]) << 24 | b[6]); break;
      // Counts run from 0 to 7, so they fall both below and above the three buttons that exist.
      case 5: group->HK_set_member_count(b[6] & 7); break;
      case 6:
        well->set_HK_color_record({int32_t(b[6] % 15), float(number), float(b[2]) / 255, 0.5f, float(b[1]) / 255, 1,
                                   int32_t(b[4] % 5 == 4 ? 100 : b[4] % 5), int32_t(b[5]) - 1});
        well->HK_update_palette_name();
        break;
      default: HK_describe_color_record(text.get(), b[6], well->get_HK_color()); break;
    }
    // Set before the check, so the range must hold with rounding on as well as off.
    slider->set_HK_rounds_values(b[4] >> 7);
    // Read back from the slider, since the limits persist from step to step and may come from an
    // earlier one.
    const double lo = slider->get_HK_control_minimum(), hi = slider->get_HK_control_maximum();
    // Equal limits count as ordered, and then the only value accepted is that limit.
    if (std::isfinite(lo) && std::isfinite(hi) && lo <= hi) {
      // The location is used even when the behaviours were given a nil event, and its x may be NaN
      // or infinite.
      const double v = slider->HK_value_at_point(event->location);
      // Written as a negation so that NaN aborts too: both comparisons are false for it, whereas
      // testing v < lo || v > hi would let it through.
      if (!(v >= lo && v <= hi)) abort();
    }
  }
  return 0;
}
