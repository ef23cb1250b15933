/*
 * Turns every Messagerie call into a Message_Retenu to be replayed later. Messagerie_Differee
 * builds one record for each of its five overrides and hands it to Retient. Messagerie_Retenue
 * appends each record to a vector, and its Transmet replays them on another Messagerie in arrival
 * order. Replaying goes through the target's virtual methods, so its own overrides apply.
 */
#include "base/messagerie.h"

#include <utility>

namespace brenvale {

void Message_Retenu::Transmet(Messagerie& cible) const
{
    // Routine::Erreur goes to Ajoute_Erreur, so a replayed failure keeps its own route instead of
    // becoming a plain log line.
    switch (Appel) {
        case Routine::Ajoute_Log:
            cible.Ajoute_Log(Texte);
            break;
        case Routine::Signale:
            cible.Signale(Gravite_Ligne, Genre, Texte);
            break;
        case Routine::Message_Log:
            cible.Message_Log(Texte);
            break;
        case Routine::Boite_Message:
            cible.Boite_Message(Texte);
            break;
        case Routine::Erreur:
            cible.Ajoute_Erreur(Texte);
            break;
    }
}

void Messagerie_Differee::Ajoute_Log(std::string_view texte)
{
    Retient({Message_Retenu::Routine::Ajoute_Log, Gravite::Information, {}, std::string(texte)});
}

void Messagerie_Differee::Signale(Gravite gravite, std::string_view genre, std::string_view texte)
{
    Retient({Message_Retenu::Routine::Signale, gravite, std::string(genre), std::string(texte)});
}

void Messagerie_Differee::Message_Log(std::string_view texte)
{
    // Only the Signale replay reads Gravite_Ligne, so the severity stored here is never used.
    Retient({Message_Retenu::Routine::Message_Log, Gravite::Probleme, {}, std::string(texte)});
}

void Messagerie_Differee::Boite_Message(std::string_view texte)
{
    Retient({Message_Retenu::Routine::Boite_Message, Gravite::Information, {}, std::string(texte)});
}

void Messagerie_Differee::Ajoute_Erreur(std::string_view texte)
{
    Retient({Message_Retenu::Routine::Erreur, Gravite::Information, {}, std::string(texte)});
}

void Messagerie_Retenue::Transmet(Messagerie& cible) const
{
    for (const Message_Retenu& message : retenus_) {
        message.Transmet(cible);
    }
}

void Messagerie_Retenue::Retient(Message_Retenu message) { retenus_.push_back(std::move(message)); }

}  // namespace brenvale
