// The tool the next press on a page uses, as the layer edit part reads it
// from its document's graphic selector (`get_HK_graphic_selector`): the
// tool index (0 the selection tool, 1 the magnifier, from 2 on a creation
// tool), the graphic class and variant a creation tool makes, and the two
// ways back to the selection tool (at once, or after a use unless the
// tool is locked). The graphic selector's base answers it; each operation
// here but the reset sends the need-to-overload report and answers 0/nil.
#pragma once

#include <cstdint>

class ZQ_Root;
struct ZQ_Class;

// Tool indexes below the creation tools.
enum HK_Selector_Tool : uint32_t {
  HK_TOOL_SELECTION = 0,
  HK_TOOL_MAGNIFIER = 1,
  HK_TOOL_FIRST_SLOT = 2,
};

class HK_Tool_Source {
 public:
  virtual uint32_t get_HK_tool_index();
  // Nil for the selection tool and the magnifier.
  virtual ZQ_Class *get_HK_tool_class();
  virtual uint32_t get_HK_tool_variant();
  virtual void HK_select_selection_tool();
  // Back to the selection tool, as a press that cannot use the tool does
  // (the selection tool chosen).
  virtual void HK_reset_tool();
  // Back to the selection tool unless the tool is locked.
  virtual void HK_tool_was_used();
  // The same, under the name the layer's gestures use.
  void HK_reset_tool_unless_sticky() { HK_tool_was_used(); }

 protected:
  virtual ~HK_Tool_Source() = default;
};

// The document's graphic selector as a tool source; nil without one.
HK_Tool_Source *HK_tool_source_of_document(ZQ_Root *document);
// The graphic class a press creates with the source's tool: its class while
// a creation tool is current; nil for the selection tool and the magnifier
// (Control held over a creation tool included) and without a source.
ZQ_Class *HK_tool_creation_kind(HK_Tool_Source *source);
// The edit class that the kind's class information names (its class
// operations make the graphic and give the creation restriction); nil for
// nil or a class without one.
ZQ_Class *HK_tool_creation_edit_class(ZQ_Class *kind);
