// The layer content index: the bookkeeping of one edited layer. It keeps
// the layer's master list (every child, deleted or not), one state byte
// per master, a pending display order, and the five part lists the
// layer's parts walk. Deleting in an edited layer only deactivates a
// master, so an older history state can bring it back; reordering edits
// the pending order, applied to the master list when committed. Repairs
// of inconsistent state are printed on standard error and never fatal.
#pragma once

#include "engine/parts/hk_content_index_interface.h"

class HK_Graphic_List;
class KOF_Unsigned_Array;
class KOT_Graphic_Container;
class KOT_Graphic_Draw;
class KOT_Graphic_Edit;
class KOT_Graphic_Script;
class KOT_Graphic_Source;

// Bits of a master's state entry.
enum HK_Content_State_Bit : uint32_t {
  HK_CONTENT_STATE_ACTIVE = 1,
  HK_CONTENT_STATE_SELECTED = 2,
  HK_CONTENT_STATE_BEING_EDITED = 4,
};

// Codes of HK_apply_history_command:count:.
enum HK_Content_History_Command : uint32_t {
  HK_CONTENT_HISTORY_PURGE = 1,
  HK_CONTENT_HISTORY_PURGE_ALSO = 3,
  HK_CONTENT_HISTORY_IGNORED = 10,
  HK_CONTENT_HISTORY_COUNT_DELETED = 11,
  HK_CONTENT_HISTORY_IGNORED_ALSO = 12,
  HK_CONTENT_HISTORY_COUNT_DELETED_ALSO = 13,
  HK_CONTENT_HISTORY_IS_ACTIVE = 14,
  HK_CONTENT_HISTORY_IGNORED_LAST = 15,
};

class HK_Layer_Content_Index : public ZQ_Root, public HK_Content_Index_Interface {
  ZQ_DECLARE_CLASS(HK_Layer_Content_Index)

  uint32_t snapshot_history_position = 0xFFFFFFFFu;
  uint32_t active_count = 0;
  // Plain references.
  KOT_Graphic_Master *graphic = nullptr;
  KOT_Graphic_Source *source_part = nullptr;
  KOT_Graphic_Draw *draw_part = nullptr;
  KOT_Graphic_Script *script_part = nullptr;
  KOT_Graphic_Container *container_part = nullptr;
  KOT_Graphic_Edit *edit_part = nullptr;
  KOF_Unsigned_Array *state_flags = nullptr;    // owned
  KOF_Unsigned_Array *pending_order = nullptr;  // owned

  // ---- Creation and binding ----
  HK_Layer_Content_Index *KOF_init() override;
  HK_Layer_Content_Index *init_HK_with_graphic(KOT_Graphic_Master *layer);
  void HK_rebind_to_graphic(KOT_Graphic_Master *layer);
  void set_HK_indexed_graphic(KOT_Graphic_Master *layer) override { HK_rebind_to_graphic(layer); }

  // ---- Adding and removing ----
  void HK_register_graphic(KOT_Graphic_Master *graphic) override;
  void HK_unregister_graphic(KOT_Graphic_Master *graphic) override;
  // The graph template's names: the layer the index is pointed at, and
  // taking one graphic out of every list.
  void set_HK_cached_graphic(KOT_Graphic_Master *layer) { set_HK_indexed_graphic(layer); }
  void HK_remove_from_part_lists(KOT_Graphic_Master *graphic) { HK_unregister_graphic(graphic); }
  // Deletes the history way: deactivated while states are kept, else gone.
  void HK_retire_graphic(KOT_Graphic_Master *graphic);
  void HK_discard_last_graphic();
  void HK_transfer_graphics_to(KOF_Object_Array *graphics) override;
  void HK_empty_part_lists() override;

  // ---- State ----
  void HK_rebuild_part_lists() override;
  void HK_capture_states();
  // Restores the masters' flags from the state entries.
  void HK_trim_state_array();
  void HK_activate_all();
  // Activates every graphic of the layer (the removed ones come back).
  void HK_activate_selection() { HK_activate_all(); }
  uint32_t get_HK_flagged_graphic_count() const { return active_count; }
  uint32_t get_HK_snapshot_history_position() const { return snapshot_history_position; }
  void set_HK_snapshot_history_position(uint32_t value) { snapshot_history_position = value; }
  void HK_recompute_all_bounds() override;
  void HK_recompute_master_bounds() override;
  KOF_Unsigned_Array *get_HK_state_flags() const { return state_flags; }
  KOF_Unsigned_Array *get_HK_pending_order() const { return pending_order; }

  // ---- Order (the pending order only; callers rebuild) ----
  void HK_order_graphic_front(KOT_Graphic_Master *graphic);
  void HK_order_graphic_back(KOT_Graphic_Master *graphic);
  void HK_order_graphic_forward(KOT_Graphic_Master *graphic);
  void HK_order_graphic_backward(KOT_Graphic_Master *graphic);
  // 1 applies the pending order to the master list, anything else drops it.
  void HK_commit_pending_order(uint32_t flag);
  void HK_apply_pending_order(uint32_t flag) { HK_commit_pending_order(flag); }

  // ---- Grouping ----
  // Copies of the selected graphics go into the children array; the
  // originals stay, inactive and hidden, for undo.
  void HK_copy_selection_into_group(KOF_Object_Array *children, KOT_Graphic_Master *group);
  void HK_ungroup_selected_groups_children(uint32_t group_count, uint32_t child_count);
  void HK_ungroup_group(KOT_Graphic_Master *group);

  // ---- History ----
  uint32_t HK_apply_history_command_count(uint32_t command, uint32_t count);

  // ---- Archive: content_index_states, content_index_order,
  // content_index_history_position ----
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Layer_Content_Index() override;

 private:
  HK_Graphic_List *master_list() const;
  HK_Graphic_List *list_of_part(ZQ_Root *part) const;
  uint32_t order_position_of(uint32_t master_index) const;
  void fill_identity_order();
  void ungroup_one(KOT_Graphic_Master *group, bool *vertex_passes);
  void mark_vertex_passes();
};

// Reading order of two graphics (1 equal, 2 first before second, 3 first
// after second; 0 for nil), on their frame rectangles: rows from the top
// down, left to right within a row.
int32_t HK_compare_reading_order(KOT_Graphic_Master *const *first, KOT_Graphic_Master *const *second);

extern "C" void HK_layer_content_index_class_setup(int32_t mode);
