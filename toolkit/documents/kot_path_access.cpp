/*
 * Walks a folder tree and records the books in it, either as menu items with a parallel list of
 * paths or as names in a record tree. The public listing methods check their arguments, pack what
 * stays the same at every level into one Walk record and start the recursive walk. The walk asks
 * the document manager whether an entry is a book and uses the file system's own calls to tell
 * links from folders. The resolved root in that record is what every link is measured against.
 */
#include "toolkit/documents/kot_path_access.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_stream.h"
#include "foundation/core/zq_ref.h"
#include "foundation/text/kof_aggregate_record.h"
#include "toolkit/documents/kot_document_folder.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/kit/koi_menu.h"

#include <dirent.h>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns a string the caller owns; the walk hands each one to a ZQ_Ref. An empty value skips the
// copy but is still terminated.
KOF_String *path_access_text(const std::string &value) {
  KOF_String *s = (new KOF_String)->KOF_init_with_capacity(static_cast<uint32_t>(value.size() + 16));
  if (!value.empty()) s->KOF_copy_c_string(KOF_C_String{value.data(), static_cast<uint32_t>(value.size())});
  s->KOF_null_terminate();
  return s;
}

// An empty result stands for a path that cannot be resolved, such as a dangling link, and
// path_access_inside then refuses it.
std::string path_access_real(const std::string &path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

// The character after the prefix must be a separator: with root "/a/b", "/a/b/c" is inside but
// "/a/bc" is not. A root that itself ends in "/" needs no further separator. An empty root
// contains nothing, so no link is listed when the root cannot be resolved.
bool path_access_inside(const std::string &path, const std::string &root) {
  return !root.empty() && (path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                                            (root.back() == '/' || path[root.size()] == '/')));
}

}  // namespace

struct KOT_Path_Access::Walk {
  KOT_Document_Manager *manager;
  KOF_String_List *paths;
  ZQ_Selector action;
  ZQ_Root *target;
  std::string root;  // the walked tree, resolved
  uint32_t extension_length;
};

ZQ_DEFINE_CLASS(KOT_Path_Access, KOF_Resource_Directory, {}, {})

extern "C" void KOT_path_access_class_setup(int32_t) {}

KOT_Path_Access *KOT_Path_Access::KOF_init() {
  KOF_Resource_Directory::KOF_init();
  return this;
}

// A subdirectory of another class is replaced first, since the result is cast to this class.
// Settings are copied only when the child is made, so a later change to the receiver does not
// reach it here.
KOT_Path_Access *KOT_Path_Access::KOT_child_directory() {
  if (subdirectory && !subdirectory->KOF_is_kind_of_class(KOT_Path_Access::KOF_class_record())) {
    ZQ_RELEASE(subdirectory);
  }
  if (!subdirectory) {
    KOT_Path_Access *child = new KOT_Path_Access;
    child->KOF_init();
    child->KOF_init_with_directory_settings_of(this);
    subdirectory = child;
  }
  return static_cast<KOT_Path_Access *>(subdirectory);
}

void KOT_Path_Access::KOT_list_books_for_into_menu_paths_action(KOT_Document_Manager *manager, ZQ_Root *menu,
                                                                KOF_String_List *paths, ZQ_Selector action) {
  KOT_list_books_for_into_menu_paths_action_target(manager, menu, paths, action, manager);
}

void KOT_Path_Access::KOT_list_books_for_into_menu_paths_action_target(KOT_Document_Manager *manager, ZQ_Root *menu,
                                                                       KOF_String_List *paths, ZQ_Selector action,
                                                                       ZQ_Root *target) {
  if (!manager || !menu || !paths || !path) return;
  ZQ_Autorelease_Scope scope;
  KOF_String *extension = manager->get_KOTN_document_extension();
  const std::string folder(path->characters, path->length);
  // Only the root is resolved, for comparison with resolved links; the walk itself starts from the
  // folder as spelled in `path`, and listed paths keep that spelling.
  Walk how{manager, paths, action, target, path_access_real(folder), extension ? extension->length : 0};
  walk(how, folder, menu, nullptr);
}

void KOT_Path_Access::KOT_list_books_for_into_tree(KOT_Document_Manager *manager, KOF_Aggregate_Record *tree) {
  if (!manager || !tree || !path) return;
  ZQ_Autorelease_Scope scope;
  KOF_String *extension = manager->get_KOTN_document_extension();
  const std::string folder(path->characters, path->length);
  Walk how{manager, nullptr, nullptr, nullptr, path_access_real(folder), extension ? extension->length : 0};
  walk(how, folder, nullptr, tree);
}

void KOT_Path_Access::walk(const Walk &how, const std::string &folder, ZQ_Root *menu, KOF_Aggregate_Record *node) {
  // Reading is needed to list the names, search permission to examine the entries.
  if (::access(folder.c_str(), R_OK | X_OK) != 0) {
    if (reports_errors) {
      const std::string line = "Can not access path: " + folder + "\n";
      KOF_Stream::get_KOF_shared_stream()->KOF_print_characters(
          KOF_C_String{line.c_str(), static_cast<uint32_t>(line.size())});
    }
    return;
  }
  DIR *listing = ::opendir(folder.c_str());
  if (!listing) return;
  auto *kit_menu = dynamic_cast<KOI_Menu *>(menu);
  ZQ_Ref<KOF_File> scratch((new KOF_File)->KOF_init());
  while (const dirent *entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string full = folder + "/" + name;
    struct stat own {};
    // lstat describes a link itself rather than its destination. An entry that has vanished since
    // it was read is skipped.
    if (::lstat(full.c_str(), &own) != 0) continue;
    const bool is_link = S_ISLNK(own.st_mode);
    // A link counts only when it stays inside the walked tree.
    if (is_link && !path_access_inside(path_access_real(full), how.root)) continue;
    scratch->KOF_set_path_text(full.c_str());
    scratch->KOF_refresh_attributes();
    // Tested before the folder check, so a book that is itself a folder is listed and not
    // descended into.
    if (how.manager->KOTN_check_book_name(scratch.get(), 3) == KOT_BOOK_CHECK_IS_BOOK) {
      // The extra one is the dot: with a three-letter extension, "notes.abc" loses four characters
      // and becomes "notes". A name no longer than the cut is kept whole.
      const size_t cut = static_cast<size_t>(how.extension_length) + 1;
      const std::string title = name.size() > cut ? name.substr(0, name.size() - cut) : name;
      ZQ_Ref<KOF_String> title_text(path_access_text(title));
      if (kit_menu && how.paths) {
        KOI_Menu_Item *item = kit_menu->KOI_append_item_with_title_string_action(title_text.get(), how.action);
        if (item) {
          item->set_KOI_target(how.target);
          // The tag must be taken before the path is appended, so that it is the path's index. All
          // submenus share one list, which keeps tags distinct across the whole walk.
          item->set_KOI_tag(how.paths->length);
        }
        how.paths->KOF_append_c_string(KOF_C_String{full.data(), static_cast<uint32_t>(full.size())});
      } else if (node) {
        node->KOF_add_entry_name(title_text.get());
      }
      continue;
    }
    // Folders only: a link is never descended into.
    if (!recursive || is_link || !S_ISDIR(own.st_mode)) continue;
    ZQ_Ref<KOF_String> folder_name(path_access_text(kit_menu ? name : full));
    if (kit_menu) {
      KOI_Menu *submenu = kit_menu->KOI_append_menu_with_title_string(folder_name.get());
      if (!submenu) continue;
      submenu->set_KOI_delegate(kit_menu->get_KOI_delegate());
      walk(how, full, submenu, nullptr);
    } else if (node) {
      walk(how, full, nullptr, node->KOF_add_child_with_string(folder_name.get()));
    }
  }
  ::closedir(listing);
}
