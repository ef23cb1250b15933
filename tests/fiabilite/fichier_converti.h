// A FEATURE file written into a fresh folder and converted in the test's process, and the pieces
// the reliability tests build such files from: one hole in a plain frame, its section, the file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/lancement.h"
#include "support/support.h"

namespace brenvale::test {

inline const std::string Repere = "3D_ORI=0;0;0\r\n3D_NOR=0;0;-1\r\n3D_DIR=0;-1;0\r\n";
inline const std::string Trou =
    "TYPE_FEATURE=TYPE1\r\nNOM=T\r\nDIAMETRE=6\r\nHAUTEUR=10\r\n" + Repere;

inline std::string Fichier(const std::string& nb, const std::string& sections)
{
    return "[FICHIER]\r\nFichier=essai\r\nNbFeatures=" + nb + "\r\n" + sections;
}

inline std::string Section(int n, const std::string& corps)
{
    return "[FEAT" + std::to_string(n) + "]\r\n" + corps;
}

struct Conversion : Lancement {
    std::string igs;  // the file written; empty when none was
};

// Mixed into a test fixture: `entree.feat` in the test's own folder, converted to `entree.igs`.
class Fichier_Converti {
protected:
    Dossier_Temporaire dossier;
    std::filesystem::path entree = dossier / "entree.feat";
    std::filesystem::path igs = dossier / "entree.igs";

    // Writes `octets` as the entry and converts it, `options` before the entry's name. The output
    // read back is whatever `igs` holds then, the file a run before left included.
    Conversion Convertit(const std::string& octets, std::vector<std::string> options = {})
    {
        Ecrit_Fichier(entree, octets);
        options.push_back(entree.string());
        Conversion r{Lance_Convertisseur(options), {}};
        if (std::filesystem::exists(igs)) {
            r.igs = Lit_Fichier(igs);
        }
        return r;
    }
};

}  // namespace brenvale::test
