// Memory the program no longer uses, given back to the system.
#pragma once

namespace brenvale::shell {

// Returns to the system the memory that the program has freed and the allocator keeps for
// later. Called once a large work is over: each reading of a big plate builds a new library
// beside the one it replaces, on a thread of its own, and the allocator of the C library keeps
// what both freed (a window that opened a plate of 32,767 features ten times held twice the
// memory of the first open). Does nothing where the allocator gives memory back by itself.
void Rend_Memoire_Libre();

}  // namespace brenvale::shell
