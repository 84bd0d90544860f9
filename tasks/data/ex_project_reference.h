// The archived project reference: the file name and short name of the
// chart tasks' project that is open. The data sets take their folder from
// it; the project (tasks/project) opens and closes it.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_String;
class KOF_Keyed_Coder;

class EX_Project_Reference : public ZQ_Root {
  ZQ_DECLARE_CLASS(EX_Project_Reference)

  KOF_String *EX_file_name = nullptr;   // owned, "Unassigned"
  KOF_String *EX_short_name = nullptr;  // owned, "Unassigned"

  EX_Project_Reference *KOF_init() override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  KOF_String *get_EX_file_name() { return EX_file_name; }
  void set_EX_file_name(KOF_String *name);
  KOF_String *get_EX_short_name() { return EX_short_name; }
  void set_EX_short_name(KOF_String *name);

 protected:
  ~EX_Project_Reference() override;
};
