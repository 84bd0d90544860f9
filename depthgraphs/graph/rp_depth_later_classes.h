// Declared interfaces for the classes that later parts of the perspective
// graphs provide around the 3-D scatter: its table listing (the arranger
// that fills the points from three table columns) and its public
// programming class. Until a real class takes one of them on, every
// operation sends the need-to-overload report and answers 0.
#pragma once

#include "toolkit/model/parts/kot_arranger.h"

#include <cstdint>

class KOF_Widestring;

// The class names the 3-D scatter's record and descriptor name for them.
inline constexpr const char *RP_SCATTER3D_TABLE_CLASS = "RP_Scatter3D_Table";
inline constexpr const char *RP_SCATTER3D_PUBLIC_CLASS = "ZQPUBLIC_PerspectiveScatter";
inline constexpr const char *RP_SCATTER3D_INSPECTOR_CLASS = "RPE_Scatter3D_Inspector";

// The table listing of a 3-D scatter: the source part's arranger, told at
// every geometry update of a listed scatter.
class RP_Scatter3D_Table_Interface : public KOT_Arranger {
  ZQ_DECLARE_CLASS(RP_Scatter3D_Table_Interface)
  // The points again from the table's x, y and z columns.
  virtual void HK_update_listing();
  virtual void HK_apply_table_change();
  virtual void HK_reload_from_table();
  virtual void RP_detach_from_table();
  // The z of the source point at the row (0 past the points).
  virtual double HK_row_value(uint32_t row);
  virtual void HK_write_info_text(KOF_Widestring *text);
  virtual void HK_write_row_text(KOF_Widestring *text);
};

// The public programming class of the 3-D scatter ("Perspective Scatter").
class RP_Perspective_Scatter_Public_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(RP_Perspective_Scatter_Public_Interface)
  virtual RP_Perspective_Scatter_Public_Interface *init_HK_with_master(ZQ_Root *master);
  // The message of the last hit: graphic, point or segment, x, y and z.
  virtual void HK_write_hit_message(KOF_Widestring *text);
};

// The table listing of a 3-D point map ("RP_Surface3D_Table"): the source
// part's arranger, which fills the grid from a table and decides the data
// type; told at every geometry update of a listed point map.
class RP_Surface3D_Table_Interface : public KOT_Arranger {
  ZQ_DECLARE_CLASS(RP_Surface3D_Table_Interface)
  virtual void HK_update_listing();
  virtual void HK_reload_from_table();
  virtual void RP_detach_from_table();
};

// The public programming classes of the point map ("Perspective Surface")
// and the volume ("Perspective Volume").
class RP_Perspective_Surface_Public_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(RP_Perspective_Surface_Public_Interface)
  virtual RP_Perspective_Surface_Public_Interface *init_HK_with_master(ZQ_Root *master);
  // The message of the last hit: facet, x, y and z.
  virtual void HK_write_hit_message(KOF_Widestring *text);
};

class RP_Perspective_Volume_Public_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(RP_Perspective_Volume_Public_Interface)
  virtual RP_Perspective_Volume_Public_Interface *init_HK_with_master(ZQ_Root *master);
};
