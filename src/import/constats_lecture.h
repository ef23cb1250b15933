// What the reading of one feature's section met, kept with the feature: a Messagerie placed in
// front of the caller's, which passes every message on and keeps, as French texts, the log lines
// that name the section ("Feature FEAT6 : 3D_ORI illisible, lu comme 0;0;0").
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/messagerie.h"

namespace brenvale {

class Messagerie_Constats final : public Messagerie {
public:
    Messagerie_Constats(Messagerie& suite, std::string_view section)
        : suite_(suite), prefixe_("Feature " + std::string(section) + " : ")
    {
    }

    void Ajoute_Log(std::string_view texte) override
    {
        Retient_Ligne(texte);
        suite_.Ajoute_Log(texte);
    }
    void Signale(Gravite gravite, std::string_view genre, std::string_view texte) override
    {
        Retient_Ligne(texte);
        suite_.Signale(gravite, genre, texte);
    }
    void Message_Log(std::string_view texte) override
    {
        Retient_Ligne(texte);
        suite_.Message_Log(texte);
    }
    void Boite_Message(std::string_view texte) override { suite_.Boite_Message(texte); }
    void Ajoute_Erreur(std::string_view texte) override { suite_.Ajoute_Erreur(texte); }

    std::vector<std::string> Prend() { return std::move(textes_); }

private:
    void Retient_Ligne(std::string_view texte)
    {
        if (!texte.starts_with(prefixe_)) {
            return;
        }
        textes_.emplace_back(texte.substr(prefixe_.size()));
    }

    Messagerie& suite_;
    std::string prefixe_;
    std::vector<std::string> textes_;
};

}  // namespace brenvale
