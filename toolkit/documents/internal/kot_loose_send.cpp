#include "toolkit/documents/internal/kot_loose_send.h"

#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <cstring>

namespace {

bool is_integral(char letter) { return letter && std::strchr("cCsSiIqQ", letter) != nullptr; }
bool is_object(char letter) { return letter == '@' || letter == '^'; }

// Room for one argument in the receiver's own width.
union Slot {
  int8_t c;
  uint8_t C;
  int16_t s;
  uint16_t S;
  int32_t i;
  uint32_t I;
  int64_t q;
  uint64_t Q;
  void *pointer;
};

void store(Slot &slot, char letter, uint64_t value) {
  switch (letter) {
    case 'c': slot.c = static_cast<int8_t>(value); break;
    case 'C': slot.C = static_cast<uint8_t>(value); break;
    case 's': slot.s = static_cast<int16_t>(value); break;
    case 'S': slot.S = static_cast<uint16_t>(value); break;
    case 'i': slot.i = static_cast<int32_t>(value); break;
    case 'I': slot.I = static_cast<uint32_t>(value); break;
    case 'q': slot.q = static_cast<int64_t>(value); break;
    default: slot.Q = value; break;
  }
}

uint64_t load(const Slot &slot, char letter) {
  switch (letter) {
    case 'c': return static_cast<uint64_t>(static_cast<int64_t>(slot.c));
    case 'C': return slot.C;
    case 's': return static_cast<uint64_t>(static_cast<int64_t>(slot.s));
    case 'S': return slot.S;
    case 'i': return static_cast<uint64_t>(static_cast<int64_t>(slot.i));
    case 'I': return slot.I;
    case 'q': return static_cast<uint64_t>(slot.q);
    default: return slot.Q;
  }
}

}  // namespace

bool kot_loose_send(ZQ_Root *receiver, const char *name, const KOT_Loose_Value *args, unsigned count,
                    KOT_Loose_Value *result) {
  if (!receiver || !name) return false;
  const ZQ_Method_Entry *entry =
      receiver->get_KOF_class()->KOF_instance_method_for_selector(KOF_selector_from_name(name));
  if (!entry || entry->argument_count() != count || count > 4) return false;
  Slot slots[4] = {};
  void *pointers[4] = {};
  for (unsigned i = 0; i < count; ++i) {
    const char letter = entry->argument_type(i);
    if (args[i].kind == 'n' && is_integral(letter)) store(slots[i], letter, args[i].number);
    else if (args[i].kind == 'o' && is_object(letter)) slots[i].pointer = args[i].object;
    else return false;
    pointers[i] = &slots[i];
  }
  const char answer = entry->result_type();
  if (result && answer != 'v' && !is_integral(answer) && !is_object(answer)) return false;
  Slot out{};
  // A result of another form (a record) is not stored anywhere.
  entry->invoke(receiver, pointers, (result && answer != 'v') ? &out : nullptr);
  if (result) {
    if (is_object(answer)) {
      result->kind = 'o';
      result->object = static_cast<ZQ_Root *>(out.pointer);
    } else if (is_integral(answer)) {
      result->kind = 'n';
      result->number = load(out, answer);
    }
  }
  return true;
}

ZQ_Root *kot_loose_object(ZQ_Root *receiver, const char *name) {
  KOT_Loose_Value out;
  if (!kot_loose_send(receiver, name, nullptr, 0, &out) || out.kind != 'o') return nullptr;
  return out.object;
}

uint64_t kot_loose_number(ZQ_Root *receiver, const char *name, uint64_t otherwise) {
  KOT_Loose_Value out;
  out.kind = 0;
  if (!kot_loose_send(receiver, name, nullptr, 0, &out) || out.kind != 'n') return otherwise;
  return out.number;
}

bool kot_loose_void(ZQ_Root *receiver, const char *name) { return kot_loose_send(receiver, name, nullptr, 0, nullptr); }

bool kot_loose_with_object(ZQ_Root *receiver, const char *name, ZQ_Root *object) {
  KOT_Loose_Value arg = kot_object(object);
  return kot_loose_send(receiver, name, &arg, 1, nullptr);
}

bool kot_loose_with_number(ZQ_Root *receiver, const char *name, uint64_t number) {
  KOT_Loose_Value arg = kot_number(number);
  return kot_loose_send(receiver, name, &arg, 1, nullptr);
}

ZQ_Root *kot_loose_object_with_object(ZQ_Root *receiver, const char *name, ZQ_Root *object) {
  KOT_Loose_Value arg = kot_object(object);
  KOT_Loose_Value out;
  out.kind = 0;
  if (!kot_loose_send(receiver, name, &arg, 1, &out) || out.kind != 'o') return nullptr;
  return out.object;
}

uint64_t kot_loose_number_with_object(ZQ_Root *receiver, const char *name, ZQ_Root *object, uint64_t otherwise) {
  KOT_Loose_Value arg = kot_object(object);
  KOT_Loose_Value out;
  out.kind = 0;
  if (!kot_loose_send(receiver, name, &arg, 1, &out) || out.kind != 'n') return otherwise;
  return out.number;
}

KOT_Page_Layer *kot_widget_page_layer(ZQ_Root *widget) {
  auto *master = dynamic_cast<KOT_View_Master *>(widget);
  return master ? master->get_KOT_page_layer() : nullptr;
}

KOT_Animation_Layer *kot_widget_animation_layer(ZQ_Root *widget) {
  auto *master = dynamic_cast<KOT_View_Master *>(widget);
  return master ? master->get_KOT_animation_layer() : nullptr;
}

KOT_Display_Layer *kot_widget_display_layer(ZQ_Root *widget) {
  auto *master = dynamic_cast<KOT_View_Master *>(widget);
  return master ? master->get_KOT_display_layer() : nullptr;
}

KOT_Page_Swapping_Layer *kot_widget_page_swapping_layer(ZQ_Root *widget) {
  auto *master = dynamic_cast<KOT_View_Master *>(widget);
  return master ? master->get_KOT_page_swapping_layer() : nullptr;
}

KOT_Control_Layer *kot_widget_control_layer(ZQ_Root *widget) {
  auto *master = dynamic_cast<KOT_View_Master *>(widget);
  return master ? master->get_KOT_control_layer() : nullptr;
}
