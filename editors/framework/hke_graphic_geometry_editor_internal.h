// What the geometry inspector's source files share: the history type of a
// geometry change and the small helpers that read and enable controls,
// report, and reach the edited graphic's label and unit scale. Read by the
// geometry inspector's files only.
#pragma once

#include "editors/framework/hke_graphic_geometry_editor.h"
#include "foundation/core/zq_ref.h"

#include <string>

class HK_Control_Qualifier;
class HK_Position_Readout;
class KOF_Widestring;
class KOI_Text_Field;
class KOT_Application_Companion_Interface;
class KOT_Graphic_Master;

// History types of the geometry changes.
inline constexpr int32_t k_hke_geo_history_geometry = 13;

// Event kinds a continuous control reports.
bool hke_geo_is_press(uint32_t kind);
bool hke_geo_is_release(uint32_t kind);

// The control behaviour of an outlet or sender: the object itself when it
// is a behaviour, else the behaviour its public object owns.
HK_Control_Qualifier *hke_geo_behaviour(ZQ_Root *object);

template <class T>
T *hke_geo_as(ZQ_Root *object) {
  return dynamic_cast<T *>(hke_geo_behaviour(object));
}

// Whether a sender (a public object or a behaviour) is the outlet's control.
bool hke_geo_is(ZQ_Root *sender, ZQ_Root *outlet);

void hke_geo_enable(ZQ_Root *control, bool enabled);

ZQ_Ref<KOF_Widestring> hke_geo_wide(const std::string &text);

void hke_geo_set_wide(KOF_Widestring **field, const char *text);

KOT_Application_Companion_Interface *hke_geo_companion(ZQ_Root *facility);

// The document's graphic navigator refreshes when it is shown.
void hke_geo_refresh_navigator(ZQ_Root *document);

// A line on the shared console.
void hke_geo_print(const std::string &text);

// A message next to a view through the application companion; on the
// console when there is no companion.
void hke_geo_report(ZQ_Root *facility, const std::string &message, ZQ_Root *view);

// The text of a public label's source (a label graphic), rebuilt.
void hke_geo_set_label_text(ZQ_Root *label, const std::string &text, uint32_t width_kind);

// A text field outlet as a text field.
KOI_Text_Field *hke_geo_field(ZQ_Root *outlet);

// The result status of a field's or a stepper's formatter (0 without one).
uint32_t hke_geo_formatter_status(ZQ_Root *formatter);

// The unit scale of the owner graphic's edit part (the layer's), nil
// without one.
HK_Position_Readout *hke_geo_unit_scale(KOT_Graphic_Master *owner);
