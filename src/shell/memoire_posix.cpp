#include <cstdlib>  // defines __GLIBC__ with the GNU C library

#include "memoire.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace brenvale::shell {

void Rend_Memoire_Libre()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace brenvale::shell
