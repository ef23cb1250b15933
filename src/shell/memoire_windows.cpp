#include "memoire.h"

namespace brenvale::shell {

// The Windows heap gives back the large blocks it frees by itself.
void Rend_Memoire_Libre() {}

}  // namespace brenvale::shell
