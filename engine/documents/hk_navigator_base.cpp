/*
 * Walks the edit parts of a page depth first, handing out one inspectable entry per call and
 * numbering the entries as it goes. edit_stack and index_path grow and shrink together, one
 * counter per open level, and have to stay equally long. HK_clear_bounds restarts the walk at the
 * root layer, HK_next_inspectable_edit advances it, and HK_outline_number turns a path of such
 * counters into text.
 */
#include "engine/documents/hk_navigator_base.h"

#include "foundation/collections/kof_unsigned_array.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_view_master.h"
#include "engine/parts/hk_graphic_edit.h"

#include <atomic>
#include <cstdio>

ZQ_DEFINE_CLASS(HK_Navigator_Base, ZQ_Root, {}, {})

namespace {

std::atomic<ZQ_Class *> navigator_base_implementation{nullptr};

// The navigator's questions of an edit part.
bool navigator_base_inspectable(ZQ_Root *edit) {
  auto *graphic_edit = dynamic_cast<KOT_Graphic_Edit *>(edit);
  return graphic_edit && graphic_edit->get_KOT_is_inspectable();
}

bool navigator_base_opens(ZQ_Root *edit) {
  auto *graphic_edit = dynamic_cast<KOT_Graphic_Edit *>(edit);
  return graphic_edit && graphic_edit->get_KOT_has_navigable_children() && !graphic_edit->get_KOT_hides_children();
}

ZQ_Root *navigator_base_next_child(ZQ_Root *edit) {
  auto *graphic_edit = dynamic_cast<HK_Graphic_Edit *>(edit);
  return graphic_edit ? graphic_edit->HK_next_navigable_child() : nullptr;
}

}  // namespace

ZQ_Class *HK_Navigator_Base::get_HK_implementation_class() {
  ZQ_Class *cls = navigator_base_implementation.load();
  // While no class has been set the name is looked up at each call, so a class loaded later is
  // still found.
  if (!cls) cls = KOF_class_from_name("HKFN_Graphic_Navigator");
  return cls && cls->KOF_is_subclass_of_class(KOF_class_record()) ? cls : nullptr;
}

void HK_Navigator_Base::set_HK_implementation_class(ZQ_Class *cls) { navigator_base_implementation.store(cls); }

HK_Navigator_Base *HK_Navigator_Base::KOF_init() {
  ZQ_Root::KOF_init();
  // A repeated init reuses the array and only empties it.
  if (!index_path) index_path = (new KOF_Unsigned_Array)->KOF_init_with_capacity(16);
  index_path->KOF_truncate_to_length(0);
  edit_stack.clear();
  edit_stack.reserve(16);
  view_master = focus_cell = user_facility = current_edit = document = nullptr;
  showing = 1;
  return this;
}

HK_Navigator_Base::~HK_Navigator_Base() { ZQ_RELEASE(index_path); }

ZQ_Root *HK_Navigator_Base::root_edit() const {
  auto *master = dynamic_cast<KOT_View_Master *>(view_master);
  auto *root = master ? dynamic_cast<KOT_Graphic_Master *>(master->get_KOT_root_layer()) : nullptr;
  return root ? root->get_KOT_edit_part() : nullptr;
}

void HK_Navigator_Base::open_level(ZQ_Root *edit) {
  edit_stack.push_back(edit);
  // The counter starts at 0 because nothing on the new level has been met yet.
  KOF_unsigned_array_append(index_path, 0);
}

void HK_Navigator_Base::HK_clear_bounds() {
  index_path->KOF_truncate_to_length(0);
  edit_stack.clear();
  // Cleared before the root is looked up, so that without a page nothing of the old walk remains.
  focus_cell = nullptr;
  current_edit = nullptr;
  ZQ_Root *root = root_edit();
  if (!root) return;
  open_level(root);
  current_edit = root;
}

ZQ_Root *HK_Navigator_Base::HK_next_inspectable_edit() {
  // A walk that was never started, or was left without a root, opens the root here by itself.
  if (edit_stack.empty()) {
    ZQ_Root *root = root_edit();
    if (!root) {
      current_edit = nullptr;
      return nullptr;
    }
    open_level(root);
  }
  while (!edit_stack.empty()) {
    // The stack holds no position among the children; the edit part itself supplies the next one
    // at each call.
    ZQ_Root *child = navigator_base_next_child(edit_stack.back());
    if (child) {
      // Skipped without being counted or opened, so nothing below such a child is visited either.
      if (!navigator_base_inspectable(child)) continue;
      // Counted before the child can be opened: path 3, 1 becomes 3, 2, and opening that child
      // makes it 3, 2, 0.
      index_path->elements[index_path->length - 1] += 1;
      current_edit = child;
      if (navigator_base_opens(child)) open_level(child);
      return child;
    }
    // This level is done; the page's own level stays.
    if (edit_stack.size() <= 1) break;
    edit_stack.pop_back();
    // Path 3, 2, 4 falls back to 3, 2, so the next entry there is numbered 3, 3.
    index_path->KOF_truncate_to_length(index_path->length - 1);
  }
  current_edit = nullptr;
  return nullptr;
}

void HK_Navigator_Base::set_HK_is_showing(uint8_t flag) {
  if (flag == showing) return;
  showing = flag;
  if (flag == 1) HK_clear_bounds();
}

std::string HK_Navigator_Base::HK_outline_number(const uint32_t *path, uint32_t count) {
  static const uint32_t zero = 0;
  if (count == 0 || !path) {
    std::fputs("Nesting should never be empty.\n", stderr);
    path = &zero;
    count = 1;
  }
  std::string text;
  for (uint32_t i = 0; i + 1 < count; ++i) text += std::to_string(path[i]) + ".";
  // For 3, 2 the loop writes "3." and this adds the 2; for 3, 0 the trailing point is dropped,
  // which leaves "3".
  if (path[count - 1] != 0) text += std::to_string(path[count - 1]);
  else if (!text.empty()) text.pop_back();
  return text;
}

extern "C" void HK_navigator_base_class_setup(int32_t) {}
