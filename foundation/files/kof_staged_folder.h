// A folder replaced whole: a new version is built in a staging sibling (a
// copy of the folder as it is, then changed), synced, and exchanged with
// the folder in one step, so that whatever stops the process on the way
// leaves the old folder or the new one at the folder's name, never a mix.
// The old version, swapped out to the staging name, is then removed.
//
// Staging siblings are hidden names, "." + the folder's name + ".saving_"
// + a tail that no other staging shares, so that a listing that looks for
// the folder's kind of name never takes one for the folder. A staging
// sibling left by a process that was stopped is removed before the next
// staging of the same folder (KOF_remove_stale_stagings). A folder name too
// long to carry the marker and the tail within the file system's name limit
// is shortened in its staging names: its first bytes, "~" and a hash of the
// whole name.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

// Which folder stood at a path: its device and inode, or that nothing did.
struct KOF_Folder_Identity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
};

// The identity of what is at `path` (not followed when it is a link).
KOF_Folder_Identity KOF_folder_identity(const std::string &path);

// The marker that every staging sibling's name holds after the folder's name.
inline constexpr std::string_view KOF_STAGING_MARKER = ".saving_";

// A fresh staging path beside `target` (nothing exists there yet).
std::string KOF_staging_path_for(const std::string &target);

// Whether the last component of `path` is a staging sibling's name.
bool KOF_is_staging_name(std::string_view name);

// Copies the folder `from` (a real folder, not a link) to the new folder
// `to`: regular files with their contents and modes, folders, and links as
// links; other kinds of entries (sockets, FIFOs, devices) are left out.
// Every file and folder written is synced. `from` missing makes an empty
// `to`. False with the reason in `why` (the new folder is then removed).
bool KOF_copy_folder_synced(const std::string &from, const std::string &to, std::string *why);

// Syncs every regular file and folder inside `path` and `path` itself.
bool KOF_sync_tree(const std::string &path, std::string *why);

// Puts the staged folder in place of `target` in one step: exchanged with
// the folder there (the old one is then removed from the staging name), or
// renamed when nothing is there; the parent folder is synced. A `target`
// that is a link or no folder is refused. With `expected`, only the folder
// it names is replaced (nothing at all when it says nothing was there): a
// folder put at the name meanwhile, or the folder gone, refuses the swap.
// False with the reason in `why`; `target` is then as it was.
bool KOF_swap_in_staged(const std::string &staging, const std::string &target, std::string *why,
                        const KOF_Folder_Identity *expected = nullptr);

// Every staging sibling inside `folder` (of whatever folder) that
// `in_use` does not claim is removed; a folder a stopped swap set aside
// goes back to its name first when nothing holds that name. The number
// removed.
unsigned KOF_remove_stagings_in_folder(const std::string &folder,
                                       const std::function<bool(const std::string &)> &in_use);

// Removes the staging siblings of `target` that `in_use` does not claim
// (those a stopped process left behind). The number removed.
unsigned KOF_remove_stale_stagings(const std::string &target,
                                   const std::function<bool(const std::string &)> &in_use);

// Whether the staging path names another process that still runs (its
// staging is in use); false for this process's own and for a stopped one.
bool KOF_staging_of_other_live_process(const std::string &path);

// Removes a tree without following links; true when nothing is left.
bool KOF_remove_tree_path(const std::string &path);
