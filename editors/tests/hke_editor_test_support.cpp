/*
 * Pairs each ZQ_DECLARE_CLASS of the header with one definition naming the class's base.
 */
#include "editors/tests/hke_editor_test_support.h"

ZQ_DEFINE_CLASS(HKET_Editing_Companion, KOT_Application_Companion_Interface, {}, {})
ZQ_DEFINE_CLASS(HKET_Noting_Navigator, HKFN_Graphic_Navigator, {}, {})
ZQ_DEFINE_CLASS(HKET_Placing_Companion, KOT_Application_Companion, {}, {})
