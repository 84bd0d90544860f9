#include "daq/devices/zdaq_notice_target.h"

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Notice_Target, ZQ_Root, {}, {})

void ZDAQ_DAQ_Notice_Target::ZDAQ_notice_exclusivity() {}
