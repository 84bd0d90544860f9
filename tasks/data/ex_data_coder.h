// The coder of chart-task data files: the binary dictionary coder whose
// decoding makes only classes of the data-set family.
#pragma once

#include "toolkit/coding/kot_binary_dictionary_coder.h"

class EX_Data_Coder : public KOT_Binary_Dictionary_Coder {
  ZQ_DECLARE_CLASS(EX_Data_Coder)

  // A level-0 coder with the data files' options.
  static EX_Data_Coder *EX_new_root_coder();
  ZQ_Root *KOT_decode_root_object_from_lists(ZQ_Root *object) override;
};
