// What the core shows to a person goes through this interface: the window implements it with the
// log panel and message boxes, the command-line converter with standard output and standard
// error, tests with a recorder. The core never touches a window itself.
#pragma once

#include <string_view>

namespace brenvale {

class Messagerie {
public:
    virtual ~Messagerie() = default;
    // Print a line under the previous ones in the log (wiping a full log first).
    virtual void Ajoute_Log(std::string_view texte) = 0;
    // Wipe the log, let pending window events run, then print the line as the log's first.
    virtual void Message_Log(std::string_view texte) = 0;
    // A message box with one OK button, no icon and the application title as caption.
    virtual void Boite_Message(std::string_view texte) = 0;
    // A line that tells of a failure ("ERREUR Ecriture IGES : " and its cause). In the log like
    // any other line, unless the front end shows failures elsewhere: the command-line converter
    // prints the report's cause on standard error instead, once.
    virtual void Ajoute_Erreur(std::string_view texte) { Ajoute_Log(texte); }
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
