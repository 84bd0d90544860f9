// The group: an ordered list of graphics that behaves as one graphic. Its
// reference rectangle is the union of its children's; moving or resizing
// it moves or scales every child; it draws its children in list order
// (optionally in three network passes) with an optional title label
// centred above; hit testing finds the topmost child; edits, highlights,
// caching and history requests go down to the children. The children live
// in the coordinate space of the group's own owner graphic. The table
// group derives its source, draw and edit parts from these.
#pragma once

#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_graphic_parts.h"
#include "engine/parts/hk_subcoordinate_interface.h"

class HK_Cell_Grid;
class HK_Class_Information;
class HK_Graphic_List;
class HK_Hit_Test_Context;
class HK_Kind_Descriptor;
class KOT_Arranger;

// The group edit part's navigator walk: children, then the title label,
// then one nil answer that ends the walk (the call after it starts again).
enum HK_Group_Walk_Phase : uint32_t {
  HK_GROUP_WALK_CHILDREN = 0,
  HK_GROUP_WALK_TITLE = 1,
  HK_GROUP_WALK_FINISHED = 2,
  HK_GROUP_WALK_ENDED = 3,
};

// The history command whose count is the group's own alone.
inline constexpr uint32_t HK_GROUP_OWN_HISTORY_COMMAND = 14;
// The capacity of a new group's list of children.
inline constexpr uint32_t HK_GROUP_LIST_CAPACITY = 64;

class HK_Group_Source : public HK_Graphic_Source, public HK_Graphic_List_Holder_Interface {
  ZQ_DECLARE_CLASS(HK_Group_Source)

  HK_Graphic_List *graphics = nullptr;  // owned; the group releases every child
  HK_Cell_Grid *layout_cells = nullptr;  // owned, over the graphics

  // Makes the list of children and the cell grid over it.
  HK_Group_Source *KOT_init_with_master(ZQ_Root *master) override;
  // The grid (or the arranger) lays the children out; the reference
  // rectangle becomes their union.
  void HK_update_geometry() override;
  // Scales every child from the current reference rectangle to the frame
  // (the arranger takes the frame when there is one).
  void HK_set_frame(KOT_Rectangle frame) override;
  void KOT_compute_linear_mapping(KOT_Transform map) override;
  void KOT_reverse_path_direction() override;

  HK_Graphic_List *get_HK_graphic_list() override { return graphics; }
  void set_HK_graphic_list(HK_Graphic_List *list) override { graphics = list; }
  // The cell grid that lays the children out.
  virtual HK_Cell_Grid *get_HK_layout_cells() { return layout_cells; }
  // Takes the grid over (the one replaced is released).
  void set_HK_layout_cells(HK_Cell_Grid *grid);

  // group_graphics, group_layout_cells.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  // The children decode under the group's owner graphic (or a temporary
  // attachment carrying the group's widget), become the group's and carry
  // their list positions; then the grid over them.
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Group_Source() override;
  // The reference rectangle becomes the children's union (kept as it is
  // when no child draws).
  void take_union_reference();
};

class HK_Group_Draw : public HK_Graphic_Draw, public HK_Subcoordinate_Interface {
  ZQ_DECLARE_CLASS(HK_Group_Draw)

  uint8_t uses_network_passes = 0;
  uint8_t needs_network_reset = 1;
  KOT_Graphic_Master *title_label = nullptr;  // owned; a label master or nil

  // The attributes record's stroke mode becomes 0.
  HK_Group_Draw *KOT_init_with_master(ZQ_Root *master) override;
  void HK_apply_default_frame() override;
  // Every child pulls, then the view frame.
  void HK_pull_source_data() override;
  // The union of the drawn children, widened by the title label standing
  // centred on the top edge.
  void HK_update_view_frame() override;
  void HK_draw_in_context(ZQ_Root *context) override;
  void HK_reset_network_state() override;
  void HK_mark_networked_in(KOF_Object_Array *graphics) override;
  // Resets and marks every child; passes stay on only while a child is
  // networked.
  virtual void HK_reset_network_passes();
  // A member made or moved under the group itself draws in the group's
  // coordinates: the group's own subcoordinate index, and at that index the
  // group's own mapping. Another index is the owner's subcoordinate (when
  // the owner's draw part offers subcoordinates), else the group's mapping.
  int32_t get_HK_current_subcoordinate_index() override { return subcoordinate_index; }
  HK_Coordinate_Mapping *HK_subcoordinate_at_index(int32_t index) override;

  KOT_Graphic_Master *get_HK_title_label() const { return title_label; }
  // Stores the label (the group releases it).
  void set_HK_title_label(KOT_Graphic_Master *label) { title_label = label; }
  uint8_t get_HK_uses_network_passes() const { return uses_network_passes; }
  void set_HK_uses_network_passes(uint8_t value) { uses_network_passes = value; }
  uint8_t get_HK_needs_network_reset() const { return needs_network_reset; }
  void set_HK_needs_network_reset(uint8_t value) { needs_network_reset = value; }
  // The names a layer's network marks go by, for a group holding a network.
  uint8_t get_HK_has_network() const { return uses_network_passes; }
  void set_HK_has_network(uint8_t value) { uses_network_passes = value; }
  uint8_t get_HK_network_needs_rebuild() const { return needs_network_reset; }
  void set_HK_network_needs_rebuild(uint8_t value) { needs_network_reset = value; }
  // And as the vertex-index flags: whether the group's children are linked
  // vertex by vertex, and that the links are to be made again.
  uint8_t get_HK_vertex_index_enabled() const { return uses_network_passes; }
  void set_HK_vertex_index_enabled(uint8_t value) { uses_network_passes = value; }
  void set_HK_vertex_index_needs_update(uint8_t value) { needs_network_reset = value; }

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Group_Draw() override;
  // The list of children of the group's source (nil without one).
  HK_Graphic_List *children() const;
};

class HK_Group_Edit : public HK_Graphic_Edit {
  ZQ_DECLARE_CLASS(HK_Group_Edit)

  int32_t hit_child_index = -1;
  int32_t saved_child_index = -1;
  uint32_t iteration_index = 0;
  uint32_t iteration_phase = HK_GROUP_WALK_CHILDREN;

  // The navigator lists the children under the group.
  HK_Group_Edit *KOT_init_with_master(ZQ_Root *master) override;
  static HK_Kind_Descriptor *HK_kind_descriptor();

  void HK_did_edit(KOT_Palette_Resolver *resolver) override;
  uint8_t HK_set_highlight(uint32_t mode) override;
  uint8_t HK_set_emphasis(uint32_t mode) override;
  void HK_set_user_facility(ZQ_Root *facility) override;
  void HK_begin_change() override;
  void HK_end_change(uint32_t flag) override;
  uint8_t KOT_hit_test(HK_Hit_Test_Context *context) override;
  uint8_t HK_hit_test_point(KOT_Rectangle query, ZQ_Root *event) override;
  void KOT_save_hit_results() override;
  void HK_size_to_fit() override;
  ZQ_Root *HK_vertex_index_helper_font() override;
  void HK_set_label_font(ZQ_Root *font) override;
  uint32_t KOT_history_command_count(uint32_t command, uint32_t count) override;
  void HK_cache_all_in(ZQ_Root *cache) override;
  void HK_cache_stale_in(ZQ_Root *cache) override;
  void HK_cache_changed_in(ZQ_Root *cache) override;
  uint8_t KOT_draw_from_cache(ZQ_Root *context) override;
  void KOT_invalidate_cached_image(ZQ_Root *cache) override;
  void KOT_clear_cached_image(ZQ_Root *cache) override;
  // The next inspectable child's edit part, then the title label's, then
  // nil until the walk starts again.
  virtual KOT_Graphic_Edit *HK_next_child_edit_part();
  ZQ_Root *HK_next_navigable_child() override { return HK_next_child_edit_part(); }
  void HK_prototypes_menu_title(KOF_Widestring *title) override;

  int32_t get_HK_active_child_index() const { return hit_child_index; }
  void set_HK_active_child_index(int32_t value) { hit_child_index = value; }
  int32_t get_HK_saved_child_index() const { return saved_child_index; }
  void set_HK_saved_child_index(int32_t value) { saved_child_index = value; }

  static KOF_String_List *get_KOF_key_table();

 protected:
  HK_Graphic_List *children() const;
  // The child's engine edit part (nil for none).
  HK_Graphic_Edit *child_edit(uint32_t index) const;
  // Clears the hit flags and the hit child; NO when the group does not draw.
  bool begin_hit_test();
  // The children from the last to the first with `test`; the first hit wins.
  template <class Test>
  uint8_t hit_children(Test test);
  // The pre-check widening in mapping units of a tolerance in pixels.
  KOT_Point tolerance_in_mapping(double pixels) const;
};

class HK_Group : public HK_Graphic_Master {
  ZQ_DECLARE_CLASS(HK_Group)

  static HK_Class_Information *HK_class_information();
  // Base initialisation and container kind 101.
  HK_Group *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  // The base move, then every child moves to the same owner.
  void KOT_move_to_owner_graphic(KOT_Graphic_Master *owner) override;
  // The source's arranger when it has one, else the first child's answer.
  ZQ_Root *KOT_arranger_with_identifier(uint64_t identifier) override;
  void KOT_arrange_with_graphics(HK_Graphic_List *graphics);
  void HK_will_update_data() override;
  void HK_did_update_data(uint32_t change) override;

  static KOF_String_List *get_KOF_key_table();
  // The base decode; a plain container of an earlier archive becomes the
  // group's own container class when that class is loaded.
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

// The cell grid of a group source (a table's too); nil (without a report)
// for anything else.
HK_Cell_Grid *HK_layout_cells_of(ZQ_Root *source);

// Lays a legend group's entries out in two columns, symbols right and
// labels left aligned, vertically centred, `column_spacing` points apart
// across and two down, with no prototype cells. Nothing for a source
// without a cell grid.
void HK_layout_legend_columns(ZQ_Root *source, double column_spacing);

extern "C" void HK_group_class_setup(int32_t phase);
