// The container part of the grouping kinds (groups, table groups, data
// tables). Besides following its container as one graphic, a group can
// hand the auto-resize down: each graphic inside resizes by its own rules
// and the group's reference rectangle becomes the union of theirs.
#pragma once

#include "engine/parts/hk_graphic_parts.h"

class HK_Group_Container : public HK_Graphic_Container {
  ZQ_DECLARE_CLASS(HK_Group_Container)

  // 1: auto-resizing goes to the graphics inside; 0: the group as a whole.
  uint8_t does_auto_resize_graphics = 0;

  HK_Group_Container *KOT_init_with_master(ZQ_Root *master) override;
  // The public object decides first (2 refuses, 3 has done it); then the
  // group as one graphic, or each inner graphic and the union of them.
  uint8_t KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle from, KOT_Rectangle to) override;
  // The group's own reference, or each inner graphic's.
  void KOT_capture_auto_resize_reference(KOT_Rectangle container) override;
  // Passed on to the group's public object when it answers it.
  virtual void HK_view_did_auto_resize();
  virtual uint8_t get_HK_does_auto_resize_graphics() { return does_auto_resize_graphics; }
  virtual void set_HK_does_auto_resize_graphics(uint8_t value) { does_auto_resize_graphics = value; }

  // does_auto_resize_graphics
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

extern "C" void HK_group_container_class_setup(int32_t phase);

// The data table's container part: it auto-resizes the table from its
// container's bounds as the group container does (the table as one
// graphic, or its cells each by their own rules). A data table made by its
// kind's record gets one, and a plain container read from an older archive
// is replaced by one; a table archived with the group container keeps it.
class HK_Auto_Resize_Container : public HK_Group_Container {
  ZQ_DECLARE_CLASS(HK_Auto_Resize_Container)

  HK_Auto_Resize_Container *KOT_init_with_master(ZQ_Root *master) override;
};
