// Forwarding header: this header moved to foundation/core/kof_keyed_coder.h. It stays only
// while the collection templates still name the old place; include the new
// path in new code. The layering check reads it as the header it forwards to.
#pragma once
#include "foundation/core/kof_keyed_coder.h"
