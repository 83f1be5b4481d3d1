#include "online/update_check.h"

namespace velnor {

// FIXME: the update check is not built yet; until then start-up reads no page and opens
// no UpdateWindow, which is what a failed page read does as well.
void checkForUpdate(Program&) {}

}  // namespace velnor
