// The base of pasteboard items' data providers, as the window system's
// pasteboard knows them: it supplies no data of its own (the copy
// service's provider answers by type).
#pragma once

#include "foundation/core/zq_root.h"

class KOTN_Pasteboard_Item_Data_Provider_Base : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOTN_Pasteboard_Item_Data_Provider_Base)
};
