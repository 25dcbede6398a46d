#include "update/CheckForUpdate.h"

namespace update {

void CheckForUpdate() {}

}  // namespace update
