#include "commui/tools.h"

namespace korv {

void registerCommTools() {}

}  // namespace korv
