/*
 * Holds one shared settings record that starts from defaults and is then adjusted by a property
 * list from the main bundle. EX_shared creates and loads it; loading reads the file into memory,
 * parses it, and passes the dictionary to one method per setting. A missing file, a bad list or an
 * absent key leaves the affected settings as they were.
 */
#include "tasks/data/ex_configuration.h"

#include "platform/plist/zqp_plist.h"
#include "platform/ui/layout/zqp_bundle.h"
#include "toolkit/online/kotn_manual_ui.h"

#include <fstream>
#include <iterator>
#include <string>

namespace {
// Owns one reference to the shared record; null until first use or after a reset.
EX_Configuration *ex_configuration_shared_record = nullptr;
// A configuration list is a few keys; anything larger is not one.
constexpr std::streamsize EX_CONFIGURATION_MAXIMUM_BYTES = 1 << 20;

// Returns null for a missing key and for a value that is not a string, so callers treat both as
// absent. The pointer leads into the parsed tree and is valid only as long as that tree.
const std::string *ex_configuration_string_entry(const ZQP_Plist_Value *dictionary, const char *key) {
  if (!dictionary || dictionary->kind != ZQP_PLIST_DICTIONARY) return nullptr;
  const ZQP_Plist_Value *value = dictionary->find(key);
  if (!value || value->kind != ZQP_PLIST_STRING) return nullptr;
  return &value->text;
}
}  // namespace

EX_Configuration *EX_Configuration::KOF_init() {
  ZQ_Root::KOF_init();
  EX_configuration_type = EX_CONFIGURATION_TYPE_DEFAULT;
  EX_export_tool_type = EX_EXPORT_TOOL_TYPE_DEFAULT;
  EX_distribution_type = EX_DISTRIBUTION_TYPE_DEFAULT;
  // The manual window offers its switch between manual and forums in
  // every configuration.
  KOTN_Manual_UI::KOTN_set_shows_content_switch(1);
  return this;
}

EX_Configuration *EX_Configuration::EX_shared() {
  if (!ex_configuration_shared_record) {
    ex_configuration_shared_record = (new EX_Configuration)->KOF_init();
    // The record is already stored at this point, so a failed load leaves the defaults in place
    // and is not retried on later calls.
    ex_configuration_shared_record->EX_load_configuration();
  }
  return ex_configuration_shared_record;
}

void EX_Configuration::EX_set_shared(EX_Configuration *configuration) {
  // Retaining before the release keeps the record alive when the one already installed is passed
  // in again.
  if (configuration) configuration->KOF_retain();
  if (ex_configuration_shared_record) ex_configuration_shared_record->KOF_release();
  ex_configuration_shared_record = configuration;
}

void EX_Configuration::EX_load_configuration() {
  const std::string path =
      ZQP_bundle_path_for_resource(ZQP_main_bundle_path(), "EX_configuration", "plist", "");
  if (path.empty()) return;
  std::ifstream file(path, std::ios::binary);
  if (!file) return;
  std::string bytes;
  // One byte more than the limit is requested, so an oversized file shows up as a count above the
  // limit without being read in full.
  bytes.resize(EX_CONFIGURATION_MAXIMUM_BYTES + 1);
  file.read(bytes.data(), EX_CONFIGURATION_MAXIMUM_BYTES + 1);
  // A file shorter than the request puts the stream in a failed state, so the byte count is used
  // to judge the read.
  const std::streamsize count = file.gcount();
  if (count <= 0 || count > EX_CONFIGURATION_MAXIMUM_BYTES) return;
  bytes.resize(static_cast<size_t>(count));
  EX_update_from_plist_bytes_length(bytes.data(), bytes.size());
}

bool EX_Configuration::EX_update_from_plist_bytes_length(const char *bytes, size_t length) {
  if (!bytes) return false;
  std::unique_ptr<ZQP_Plist_Value> root = ZQP_parse_plist(bytes, length);
  // A list whose root is an array or a string is refused before any setting changes.
  if (!root || root->kind != ZQP_PLIST_DICTIONARY) return false;
  EX_update_configuration_type_from_dictionary(root.get());
  EX_update_does_use_export_tool_from_dictionary(root.get());
  return true;
}

void EX_Configuration::EX_update_configuration_type_from_dictionary(const ZQP_Plist_Value *dictionary) {
  // The comparison is case-sensitive: "full" gives the default type.
  if (const std::string *type = ex_configuration_string_entry(dictionary, "Type"))
    EX_configuration_type = *type == "Full" ? EX_CONFIGURATION_TYPE_FULL : EX_CONFIGURATION_TYPE_DEFAULT;
  // The full configuration offers the manual window's switch between
  // manual and forums.
  if (EX_configuration_type == EX_CONFIGURATION_TYPE_FULL) KOTN_Manual_UI::KOTN_set_shows_content_switch(1);
}

void EX_Configuration::EX_update_does_use_export_tool_from_dictionary(const ZQP_Plist_Value *dictionary) {
  // Only the exact text "No" turns the tool off; "no" leaves it on.
  if (const std::string *exported = ex_configuration_string_entry(dictionary, "Export"))
    EX_export_tool_type = *exported == "No" ? 0 : 1;
}

uint32_t EX_Configuration::get_EX_configuration_type() { return EX_configuration_type; }
void EX_Configuration::set_EX_configuration_type(uint32_t value) { EX_configuration_type = value; }
uint32_t EX_Configuration::get_EX_export_tool_type() { return EX_export_tool_type; }
void EX_Configuration::set_EX_export_tool_type(uint32_t value) { EX_export_tool_type = value; }
uint32_t EX_Configuration::get_EX_distribution_type() { return EX_distribution_type; }
void EX_Configuration::set_EX_distribution_type(uint32_t value) { EX_distribution_type = value; }

ZQ_DEFINE_CLASS(EX_Configuration, ZQ_Root, {}, {})
