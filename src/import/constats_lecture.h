// What the reading of one feature's section met, kept with the feature: a Messagerie placed in
// front of the caller's, which passes every message on and keeps, as French texts, the point
// message boxes and the log lines that name the section ("Feature FEAT6 : ...").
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
    void Message_Log(std::string_view texte) override
    {
        Retient_Ligne(texte);
        suite_.Message_Log(texte);
    }
    void Boite_Message(std::string_view texte) override
    {
        // The point parser's box: the point was read as 0;0;0.
        textes_.push_back("point illisible, lu comme 0;0;0 (" + std::string(texte) + ")");
        boite_en_attente_ = true;
        suite_.Boite_Message(texte);
    }

    std::vector<std::string> Prend() { return std::move(textes_); }

private:
    void Retient_Ligne(std::string_view texte)
    {
        if (!texte.starts_with(prefixe_)) {
            return;
        }
        std::string constat(texte.substr(prefixe_.size()));
        // A log line naming the key says more than the box that came just before it.
        if (boite_en_attente_ && constat.find("illisible") != std::string::npos) {
            textes_.back() = std::move(constat);
        } else {
            textes_.push_back(std::move(constat));
        }
        boite_en_attente_ = false;
    }

    Messagerie& suite_;
    std::string prefixe_;
    std::vector<std::string> textes_;
    bool boite_en_attente_ = false;
};

}  // namespace brenvale
