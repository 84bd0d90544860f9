/*
 * Holds the class definition that the noting companion's declaration calls for.
 */
#include "editors/tests/hke_attribute_scene.h"

ZQ_DEFINE_CLASS(HKET_Noting_Companion, KOT_Application_Companion_Interface, {}, {})
