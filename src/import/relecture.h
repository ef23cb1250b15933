// The FEATURE file reader.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "import/bibliotheque.h"
#include "import/messagerie.h"

namespace brenvale {

// Reads the FEATURE file at `chemin` into a new library and family table, and replaces
// `bibliotheque` and the counts of `table` with them only at the end. Returns 0 when the file was
// read, 98 when the path is empty or names nothing that can be read as a file (missing, a folder,
// no permission, a device); then nothing changes.
std::int16_t Relecture_Feature(const std::string& chemin, Bibliotheque_Feature& bibliotheque,
                               Table_Familles& table, Messagerie& messages);

}  // namespace brenvale
