/*
 * Defines the class and adds no operations beyond ZQ_Root's.
 */
#include "toolkit/coding/kot_pasteboard_item_provider_base.h"

ZQ_DEFINE_CLASS(KOTN_Pasteboard_Item_Data_Provider_Base, ZQ_Root, {}, {})
