// The source part (slot 1): turns the graphic's data into geometry and may
// carry an arranger that arranges the data of several graphics together.
// The graph engine makes it concrete for every graphic kind.
#pragma once

#include "toolkit/coding/kot_coded_values.h"
#include "toolkit/model/parts/kot_edit_object.h"

class KOT_Arranger;

// The coding purpose under which a source part leaves its arranger out.
constexpr int32_t KOT_CODING_PURPOSE_WITHOUT_ARRANGER = 13;

class KOT_Graphic_Source : public KOT_Edit_Object {
  ZQ_DECLARE_CLASS(KOT_Graphic_Source)

  // Owned.
  KOT_Arranger *arranger = nullptr;

  KOT_Graphic_Source *KOT_init_with_master(ZQ_Root *master) override;
  // arranger.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  // Hooks, empty in the base. The master sends HK_update_geometry after
  // decoding its source and draw parts.
  virtual void HK_reset_shape_geometry();
  virtual void HK_update_geometry();
  // Writes the rectangle into the bounds part's reference rectangle.
  virtual void HK_set_frame(KOT_Rectangle frame);
  // Abstract: apply an affine map to the geometry / reverse the path.
  virtual void KOT_compute_linear_mapping(KOT_Transform mapping);
  virtual void KOT_reverse_path_direction();
  // The arranger's answer; NO without one.
  virtual uint8_t KOT_needs_data_update();
  virtual void KOT_perform_data_update();
  // List renumbering: asked before the part's list index changes (1 when
  // the arranger wants a refresh afterwards; 0 without an arranger), and
  // told after the layer's graphics were renumbered (passed to the
  // arranger). Sources with a data operation ask and tell it too.
  virtual uint8_t KOT_will_change_list_index();
  virtual void KOT_did_change_list_indices();

  KOT_Arranger *get_KOT_arranger() const { return arranger; }
  // A plain store: the caller hands its reference over.
  void set_KOT_arranger(KOT_Arranger *value) { arranger = value; }

 protected:
  ~KOT_Graphic_Source() override;
};

extern "C" void KOT_graphic_source_class_setup(int32_t mode);
