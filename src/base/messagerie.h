// What the core shows to a person goes through this interface: the window implements it with the
// log panel and message boxes, the command-line converter with standard output and standard
// error, tests with a recorder. The core never touches a window itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brenvale {

// How much a line of the log matters. The core says it where it makes the line; the front ends
// colour, count and filter lines by it, never by matching their text.
enum class Gravite : std::uint8_t {
    Information,  // progress and counts ("Ecriture IGES 3 Circulaire(s)")
    Correction,   // something the reading mended, and says ("3D_DIR rendu perpendiculaire ...")
    Probleme,     // something the reading could not take as it stands: a value, a feature, a type
};

class Messagerie {
public:
    virtual ~Messagerie() = default;
    // Print a line under the previous ones in the log (wiping a full log first): an Information.
    virtual void Ajoute_Log(std::string_view texte) = 0;
    // A line of the log that tells of something the user should know, with its severity and its
    // kind. The lines of one kind share one message and differ only by the feature (or the
    // values) they name; `genre` is that message ("3D_ORI illisible, lu comme 0;0;0"), so that a
    // front end can count a kind's lines rather than print thousands of them. By default, an
    // ordinary line of the log.
    virtual void Signale(Gravite gravite, std::string_view genre, std::string_view texte)
    {
        static_cast<void>(gravite);
        static_cast<void>(genre);
        Ajoute_Log(texte);
    }
    // Wipe the log, let pending window events run, then print the line as the log's first. The
    // reader's line for a section of a feature type it does not handle: a problem of the kind
    // "Type de feature non traité".
    virtual void Message_Log(std::string_view texte) = 0;
    // A message box with one OK button, no icon and the application title as caption.
    virtual void Boite_Message(std::string_view texte) = 0;
    // A line that tells of a failure ("ERREUR Ecriture IGES : " and its cause). In the log like
    // any other line, unless the front end shows failures elsewhere: the command-line converter
    // prints the report's cause on standard error instead, once.
    virtual void Ajoute_Erreur(std::string_view texte) { Ajoute_Log(texte); }
};

// One message as a Messagerie received it, kept to be passed on later: to the window's thread,
// or after a part of the file read aside.
struct Message_Retenu {
    enum class Routine : std::uint8_t { Ajoute_Log, Signale, Message_Log, Boite_Message, Erreur };
    Routine Appel = Routine::Ajoute_Log;
    Gravite Gravite_Ligne = Gravite::Information;  // for Signale
    std::string Genre;                             // for Signale
    std::string Texte;

    // Makes the same call on `cible`.
    void Transmet(Messagerie& cible) const;
};

// The base of the Messagerie that pass messages on later: every call becomes a Message_Retenu
// handed to Retient.
class Messagerie_Differee : public Messagerie {
public:
    void Ajoute_Log(std::string_view texte) override;
    void Signale(Gravite gravite, std::string_view genre, std::string_view texte) override;
    void Message_Log(std::string_view texte) override;
    void Boite_Message(std::string_view texte) override;
    void Ajoute_Erreur(std::string_view texte) override;

protected:
    virtual void Retient(Message_Retenu message) = 0;
};

// Keeps every message it receives, in order, for Transmet.
class Messagerie_Retenue final : public Messagerie_Differee {
public:
    // Passes every message kept on to `cible`, in order.
    void Transmet(Messagerie& cible) const;

protected:
    void Retient(Message_Retenu message) override;

private:
    std::vector<Message_Retenu> retenus_;
};

// Swallows everything; for callers that want no messages.
class Messagerie_Muette final : public Messagerie {
public:
    void Ajoute_Log(std::string_view) override {}
    void Message_Log(std::string_view) override {}
    void Boite_Message(std::string_view) override {}
    void Ajoute_Erreur(std::string_view) override {}
};

}  // namespace brenvale
