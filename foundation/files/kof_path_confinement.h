// Confinement of names and relative paths to a root folder: the one check
// every reader of outside-given names and paths goes through.
//
// A single name is refused when it is empty, ".", "..", or holds "/", "\"
// or NUL ("..notes" is a name). A relative target may hold "." segments
// (dropped); "..", an absolute path, a leading "~" and NUL are refused, and
// a symbolic link anywhere along the target that leads outside the root
// refuses it too.
#pragma once

#include <string>
#include <string_view>

// Whether `name` is a single name that may be used inside a folder.
bool KOF_is_confined_name(std::string_view name);

// The normalised path of `target` below `root` ("root/a/b"), or empty when
// the target is refused. The root itself need not hold the target yet: a
// target that does not exist is checked by its existing leading folders.
std::string KOF_confined_path(std::string_view root, std::string_view target);
