#include "cli/controle_cli.h"

#include <algorithm>
#include <new>
#include <string_view>
#include <vector>

#include "base/messagerie.h"
#include "cli/convertisseur.h"
#include "conversion/conversion.h"
#include "features/controle.h"
#include "import/bibliotheque.h"
#include "import/relecture.h"
#include "import/texte_affichable.h"

namespace brenvale {
namespace {

// The reading's lines go to standard error; those about something the library will not hold (a
// feature left out, a section of an unhandled type) are also kept, to be listed with the problems.
class Messagerie_Controle final : public Messagerie {
public:
    explicit Messagerie_Controle(std::ostream& erreurs) : erreurs_(erreurs) {}
    void Ajoute_Log(std::string_view texte) override { Ligne(texte); }
    void Message_Log(std::string_view texte) override { Ligne(texte); }
    void Boite_Message(std::string_view texte) override
    {
        erreurs_ << Texte_Affichable(texte) << '\n';
    }
    std::vector<std::string> absents;
    std::vector<std::string> defauts_fichier;

private:
    void Ligne(std::string_view texte)
    {
        erreurs_ << Texte_Affichable(texte) << '\n';
        const bool ignoree =
            texte.starts_with("Feature ") && texte.find(" ignorée") != std::string_view::npos;
        if (ignoree || texte.starts_with("Type de feature non traité")) {
            absents.emplace_back(texte);
        }
        // The file's own faults; the line telling its encoding is no fault.
        if (texte.starts_with("Fichier : ") && !texte.starts_with("Fichier : texte ")) {
            defauts_fichier.emplace_back(texte);
        }
    }
    std::ostream& erreurs_;
};

// 3 for "FEAT3"; sections are named FEAT1 to FEATn.
long Numero_Section(std::string_view section)
{
    long numero = 0;
    for (const char c : section) {
        if (c >= '0' && c <= '9') {
            numero = numero * 10 + (c - '0');
        }
    }
    return numero;
}

int Controle_Sans_Garde(const std::string& entree, std::ostream& sortie, std::ostream& erreurs)
{
    Bibliotheque_Feature bibliotheque;
    Table_Familles table;
    Defaut_Familles(table);
    Messagerie_Controle messages(erreurs);
    messages.Ajoute_Log("Relecture : " + entree);
    // The conversion's own reading, with its causes.
    const Compte_Rendu_Conversion lecture = Lit_Bibliotheque(entree, bibliotheque, table, messages);
    if (!lecture.Reussie()) {
        erreurs << "ATTENTION ERREUR\n"
                << "brenvale-convert : " << Texte_Affichable(lecture.Cause) << '\n';
        return Conversion_Entree_Illisible;
    }

    std::size_t nb_problemes = 0;
    for (const auto& defaut : messages.defauts_fichier) {
        sortie << Texte_Affichable(defaut) << '\n';
        ++nb_problemes;
    }
    for (const auto& absent : messages.absents) {
        sortie << Texte_Affichable(absent) << '\n';
        ++nb_problemes;
    }
    const auto controles = Controle_Dans_L_Ordre(bibliotheque);
    for (const auto& c : controles) {
        for (const auto& p : c.Problemes) {
            // A correction is listed, so that the user knows the frame was changed, but is not a
            // problem: it leaves the status at 0.
            sortie << Ligne_Controle(c, p) << '\n';
            nb_problemes += p.A_Verifier() ? 1 : 0;
        }
    }
    // The report is what the check is for: lost (a full device, a closed pipe, a file-size
    // limit), the check failed.
    sortie.flush();
    if (!sortie) {
        erreurs << "brenvale-convert : le rapport du contrôle n'a pas pu être écrit sur la sortie "
                   "standard\n";
        sortie.clear();
        return Conversion_Sortie_Echouee;
    }
    const std::int32_t a_verifier = Nb_Features_A_Verifier(controles);
    erreurs << "Contrôle : " << a_verifier << " feature(s) à vérifier sur " << controles.size();
    if (const std::int32_t corrigees = Nb_Features_Corrigees(controles); corrigees > 0) {
        erreurs << ", " << corrigees << " feature(s) corrigée(s)";
    }
    if (!messages.absents.empty()) {
        erreurs << ", " << messages.absents.size() << " section(s) non lue(s)";
    }
    if (!messages.defauts_fichier.empty()) {
        erreurs << ", " << messages.defauts_fichier.size() << " défaut(s) du fichier";
    }
    erreurs << '\n';
    return nb_problemes == 0 ? Conversion_Reussie : Conversion_Controle_Problemes;
}

}  // namespace

std::vector<Controle_Feature> Controle_Dans_L_Ordre(const Bibliotheque_Feature& bibliotheque)
{
    // In the file's order rather than the output's, so that the lines follow the sections.
    auto controles = Controle_Bibliotheque(bibliotheque);
    std::stable_sort(controles.begin(), controles.end(), [](const auto& a, const auto& b) {
        return Numero_Section(a.Section) < Numero_Section(b.Section);
    });
    return controles;
}

std::string Ligne_Controle(const Controle_Feature& controle, const Probleme_Feature& probleme)
{
    return Texte_Affichable(controle.Section) + " « " + Texte_Affichable(controle.Nom) +
           " » : " + (probleme.A_Verifier() ? "" : "corrigé : ") + Texte_Affichable(probleme.Texte);
}

std::int32_t Signale_Geometrie(const Bibliotheque_Feature& bibliotheque, std::ostream& erreurs)
{
    const auto controles = Controle_Dans_L_Ordre(bibliotheque);
    std::int32_t a_verifier = 0;
    for (const auto& c : controles) {
        bool signale = false;
        for (const auto& p : c.Problemes) {
            if (p.A_Verifier() && p.Sorte != Sorte_Probleme::Relecture) {
                erreurs << Ligne_Controle(c, p) << '\n';
                signale = true;
            }
        }
        a_verifier += signale ? 1 : 0;
    }
    if (a_verifier > 0) {
        erreurs << "brenvale-convert : contrôle : " << a_verifier << " feature(s) à vérifier sur "
                << controles.size() << " (brenvale-convert --check les liste toutes)\n";
    }
    return a_verifier;
}

int Controle_Fichier(const std::string& entree, std::ostream& sortie, std::ostream& erreurs)
{
    try {
        return Controle_Sans_Garde(entree, sortie, erreurs);
    } catch (const std::bad_alloc&) {
        // As the conversion: running out of memory is a reported failure, never a crash.
        erreurs << "ATTENTION ERREUR\nbrenvale-convert : " << Texte_Affichable(entree)
                << " : mémoire insuffisante pour contrôler le fichier\n";
        return Conversion_Entree_Illisible;
    }
}

}  // namespace brenvale
