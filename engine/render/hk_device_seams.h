// Declared interfaces for the output devices and the print context that
// later parts of the engine provide (devices bound by class name and the
// view drawing context used for printing; the PDF and current-context
// devices themselves are in engine/render/hk_pdf_device.h). Callers make them by class name through
// HK_new_output_device / HK_new_print_context and use them only through
// these operations; until a real class is loaded every operation sends the
// need-to-overload report and answers 0/nil.
#pragma once

#include "engine/render/hk_seams.h"


// The class names the engine asks for.
inline constexpr const char *HK_PDF_DEVICE_CLASS = "HK_PDF_Device";
inline constexpr const char *HK_QUARTZ_CONTEXT_DEVICE_CLASS = "HK_Quartz_Context_Device";
inline constexpr const char *HK_CURRENT_CONTEXT_DEVICE_CLASS = "HK_Current_Context_Device";
inline constexpr const char *HK_VIEW_DRAWING_DEVICE_CLASS = "HK_View_Drawing_Device";
inline constexpr const char *HK_VIEW_DRAWING_CONTEXT_CLASS = "HK_View_Drawing_Context";

// The drawing context of a printed page (HK_View_Drawing_Context takes it
// on beside its cairo context).
class HK_Print_Context_Interface {
 public:
  // The print settings of the job (nil: no page scaling).
  virtual void HK_set_print_info(ZQ_Root *info);
  virtual void HK_bind_current_context();
  // Ends a page: undoes the page mapping and lets go of the device.
  virtual void HK_apply_page_scaling();

 protected:
  virtual ~HK_Print_Context_Interface() = default;
};

// A new (count 1, initialised) instance of the named class when it is
// loaded and is an output device; otherwise of the interface itself.
HK_Output_Device_Interface *HK_new_output_device(const char *class_name);
// A new (count 1, initialised) print context: the loaded
// HK_View_Drawing_Context, nil when it is not loaded.
ZQ_Root *HK_new_print_context();

extern "C" void HK_device_seams_class_setup(int32_t phase);
