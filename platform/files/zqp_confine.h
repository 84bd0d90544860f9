// Keeping names and paths from outside inside the folder they belong to.
// One set of rules for every user, book, project and page name and every
// relative link or request path of the system.
#pragma once

#include <string>
#include <string_view>

// A single name (one path component): refused when empty, "." or "..", or
// when it holds "/", "\" or NUL. A name that merely starts with ".." (such
// as "..notes") is a name like any other.
bool ZQP_is_single_name(std::string_view name);

// Normalises a relative path for use below a root: "." segments and empty
// segments are dropped. Refused (false) when it is absolute, holds a ".."
// segment, starts with "~", or holds NUL or "\". The normal form (without
// leading or trailing "/") goes to `normal`.
bool ZQP_normalise_relative_path(std::string_view relative, std::string *normal);

// The root joined with a relative path that stays inside it: the path is
// normalised as above, and no existing component below the root may be a
// symbolic link that leads outside the root. Answers false (and leaves
// `joined` empty) when refused.
bool ZQP_confined_path(const std::string &root, std::string_view relative, std::string *joined);
