// What the window's commands work with: the window they answer to, its dialogs, its log, the one
// work that runs beside it, and the plate it holds.
#pragma once

#include <QPointer>
#include <QString>
#include <memory>

#include "import/bibliotheque.h"

class QWidget;

namespace brenvale::shell {

class Dialogues;
class MessageLOG;
class Messagerie_File;
class Travail;

// The plate the window holds: the library read last, its family counts and its file.
struct Plaque {
    std::shared_ptr<const Bibliotheque_Feature> bibliotheque =
        std::make_shared<const Bibliotheque_Feature>();
    Table_Familles table;
    QString fichier;  // empty before any successful reading
};

struct Atelier {
    // True while a work runs, after a log line that says the command is refused and why. The
    // commands that would conflict are disabled meanwhile; a file dropped or named then (or a
    // shortcut that reaches a command another way) is refused rather than queued: a queued
    // command would pop up its dialog or replace the plate later, at a moment the user did not
    // choose.
    bool Refuse_Pendant_Travail() const;

    // The window a command's dialog opens over: the program's active window (the preview, when
    // the shortcut came from there), else the main window. The keyboard goes back to it after.
    QWidget* Parent_Dialogue() const;

    // Where the file dialogs start: the loaded file's folder, else the last folder used.
    QString Dossier_Depart() const;
    // Remembers the folder of `chemin` as the last one used.
    static void Retient_Dossier(const QString& chemin);

    QWidget& fenetre;  // the main window
    Dialogues& dialogues;
    MessageLOG& journal;
    Travail& travail;
    Messagerie_File& messages;  // the queue the work's core writes to
    Plaque& plaque;
};

}  // namespace brenvale::shell
