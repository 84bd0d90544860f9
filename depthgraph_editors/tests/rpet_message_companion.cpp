/*
 * Defines the message companion's class record under its application companion base.
 */
#include "depthgraph_editors/tests/rpet_message_companion.h"

ZQ_DEFINE_CLASS(RPET_Message_Companion, KOT_Application_Companion_Interface, {}, {})
