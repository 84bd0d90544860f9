#include "script/session/kos_package.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/streams/kof_file_streams.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_context_state.h"
#include "script/core/kom_fault_lists.h"
#include "script/session/kom_global.h"

#include <cstring>

KOS_Package *KOS_Package::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Block::KOS_init_with_context(context);
  KOS_package_class_setup(1);
  KOS_block_kind = 36;
  return this;
}

namespace {

// A package name is a file name in the working folder: never a path.
bool package_name_is_plain(const KOF_String *name) {
  if (!name || !name->length || !name->characters || name->characters[0] == '.') return false;
  return !std::memchr(name->characters, '/', name->length) && !std::memchr(name->characters, '\0', name->length);
}

uint8_t package_refuse(KOM_Context_State *context, const char *message) {
  KOM_compiler_fault(context, message, KOM_SEVERITY_ERROR, nullptr, nullptr,
                     ZQ_SEL("KOS_import_package_named:into:"));
  return 0;
}

}  // namespace

uint8_t KOS_Package::KOS_import_package_named_into(KOF_String *name, KOM_Context_State *context) {
  if (!context) return 0;
  if (!package_name_is_plain(name)) return package_refuse(context, "Package name is not a plain file name.");
  auto *root = dynamic_cast<KOS_Expression *>(context->root_node);
  if (!root) return package_refuse(context, "No program to import the package into.");
  ZQ_Ref<KOF_String> path(KOF_new_string(KOF_view(name)));
  path->KOF_append_characters_length(".KOM", 4);
  ZQ_Ref<KOF_File_Stream> file((new KOF_File_Stream)->KOF_init_for_reading_path(path.get()));
  ZQ_Ref<KOF_String> text(KOF_new_string(""));
  if (file->file_handle) file->KOF_read_whole_file_into(text.get());
  if (!file->file_handle || !file->KOF_is_ok()) return package_refuse(context, "Package file could not be read.");
  file->KOF_close();
  // The preprocessed text, when the package has directive lines.
  ZQ_Ref<KOF_String> preprocessed(context->KOM_preprocess_text(text.get()));
  context->KOM_set_mode(KOM_mode);
  // The root owns its subnodes.
  auto *node = new KOS_Expression;
  node->KOS_init_with_parent(root);
  root->KOS_add_subnode(node);
  return node->KOS_parse_string(preprocessed ? preprocessed.get() : text.get()) ? 1 : 0;
}

ZQ_DEFINE_CLASS(KOS_Package, KOS_Block, {}, {})

extern "C" void KOS_package_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Package>(mode); }
