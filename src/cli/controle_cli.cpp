#include "cli/controle_cli.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "base/messagerie.h"
#include "cli/convertisseur.h"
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

}  // namespace

int Controle_Fichier(const std::string& entree, std::ostream& sortie, std::ostream& erreurs)
{
    Bibliotheque_Feature bibliotheque;
    Table_Familles table;
    Defaut_Familles(table);
    Messagerie_Controle messages(erreurs);
    messages.Ajoute_Log("Relecture : " + entree);
    const std::int16_t statut = Relecture_Feature(entree, bibliotheque, table, messages);
    if (statut != Relecture_Reussie) {
        std::string cause = Cause_Refus_Relecture(statut);
        if (cause.empty()) {
            cause = statut == Relecture_Fichier_Instable ? "le fichier a changé pendant la lecture"
                                                         : "fichier introuvable ou illisible";
        }
        erreurs << "ATTENTION ERREUR\n"
                << "brenvale-convert : " << cause << " : " << Texte_Affichable(entree) << '\n';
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
    // In the file's order rather than the output's, so that the lines follow the sections.
    auto controles = Controle_Bibliotheque(bibliotheque);
    std::stable_sort(controles.begin(), controles.end(), [](const auto& a, const auto& b) {
        return Numero_Section(a.Section) < Numero_Section(b.Section);
    });
    for (const auto& c : controles) {
        for (const auto& p : c.Problemes) {
            // A correction is listed, so that the user knows the frame was changed, but is not a
            // problem: it leaves the status at 0.
            sortie << Texte_Affichable(c.Section) << " « " << Texte_Affichable(c.Nom)
                   << " » : " << (p.A_Verifier() ? "" : "corrigé : ") << Texte_Affichable(p.Texte)
                   << '\n';
            nb_problemes += p.A_Verifier() ? 1 : 0;
        }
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

}  // namespace brenvale
