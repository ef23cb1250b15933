/*
 * Resets and seeds the family counts table; row 0 is never touched, and names beyond row 3 are
 * left as they were.
 */
#include "import/bibliotheque.h"

namespace brenvale {

void Init_Familles(Table_Familles& table)
{
    table.Total = 0;
    for (int i = 1; i <= Table_Familles::Nb_Rangees; ++i) {
        table.Familles[i].Nombre = 0;
    }
}

void Defaut_Familles(Table_Familles& table)
{
    Init_Familles(table);
    table.Familles[1].Nom = "TYPE1";
    table.Familles[2].Nom = "TYPE2";
    table.Familles[3].Nom = "TYPE3";
}

}  // namespace brenvale
