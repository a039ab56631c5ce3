#include "camui/tools.h"

namespace korv {

void registerCamTools() {}

}  // namespace korv
