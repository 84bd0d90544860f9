// The walk of the graphic navigator: depth first over the graphic edit
// parts of a view master's page, one inspectable graphic at a time. Each
// open level keeps a counter of the inspectable graphics met so far, so
// the index path of an entry is its outline number (3, 2 is "3.2"; a
// grouping just opened ends its path with 0). An edit part lists its
// children through HK_next_navigable_child; a grouping that hides its
// children or lists none is not opened.
#pragma once

#include "foundation/core/zq_root.h"

#include <string>
#include <vector>

class KOF_Unsigned_Array;

// The height of one navigator row (points).
inline constexpr double HK_NAVIGATOR_ROW_HEIGHT = 32;

class HK_Navigator_Base : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Navigator_Base)

  ZQ_Root *view_master = nullptr;   // not owned
  ZQ_Root *focus_cell = nullptr;    // not owned
  uint8_t showing = 1;
  ZQ_Root *user_facility = nullptr;  // not owned
  ZQ_Root *current_edit = nullptr;   // not owned
  KOF_Unsigned_Array *index_path = nullptr;  // owned
  std::vector<ZQ_Root *> edit_stack;          // the open levels' edit parts, not retained
  ZQ_Root *document = nullptr;       // not owned

  HK_Navigator_Base *KOF_init() override;

  // Empties the walk and opens the page's root layer (counter 0).
  virtual void HK_clear_bounds();
  // The next inspectable entry, or nil when the page has no more.
  virtual ZQ_Root *HK_next_inspectable_edit();
  virtual void set_HK_is_showing(uint8_t flag);
  virtual void KOT_broadcast_interface_theme() {}

  ZQ_Root *get_HK_view_master() const { return view_master; }
  virtual void set_HK_view_master(ZQ_Root *value) { view_master = value; }
  ZQ_Root *get_HK_focus_cell() const { return focus_cell; }
  void set_HK_focus_cell(ZQ_Root *value) { focus_cell = value; }
  uint8_t get_HK_is_showing() const { return showing; }
  ZQ_Root *get_HK_user_facility() const { return user_facility; }
  void set_HK_user_facility(ZQ_Root *value) { user_facility = value; }
  ZQ_Root *get_HK_current_edit() const { return current_edit; }
  KOF_Unsigned_Array *get_HK_index_path() const { return index_path; }
  ZQ_Root *get_HK_document() const { return document; }
  void set_HK_document(ZQ_Root *value) { document = value; }
  uint32_t get_HK_open_levels() const { return static_cast<uint32_t>(edit_stack.size()); }

  // The outline number of an index path ("3.2"; a path ending in 0 drops
  // it: "3"); an empty path is reported on standard error and read as 0.
  static std::string HK_outline_number(const uint32_t *path, uint32_t count);

  // The class of the document manager's shared navigator: the one set
  // here, else the loaded class named "HKFN_Graphic_Navigator"; nil when
  // neither derives from this base.
  static ZQ_Class *get_HK_implementation_class();
  static void set_HK_implementation_class(ZQ_Class *cls);

 protected:
  ~HK_Navigator_Base() override;

 private:
  ZQ_Root *root_edit() const;
  void open_level(ZQ_Root *edit);
};

extern "C" void HK_navigator_base_class_setup(int32_t phase);
