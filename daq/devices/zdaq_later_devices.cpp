/*
 * Defines the notice receiver whose default response does nothing.
 */
#include "daq/devices/zdaq_later_devices.h"

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Notice_Target, ZQ_Root, {}, {})

void ZDAQ_DAQ_Notice_Target::ZDAQ_notice_exclusivity() {}
