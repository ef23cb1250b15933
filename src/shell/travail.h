// Long work (reading, writing, building the preview) off the window's thread: one piece of work at
// a time, its Progression shown by the caller, and the core's messages carried to the window's
// thread in their order.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "base/messagerie.h"
#include "base/progression.h"

class QThread;

namespace brenvale::shell {

// A Messagerie for a worker thread: every message is queued, and passed on in its order to
// `cible` on the thread this object lives in (the window's), a few milliseconds' worth at a time
// so that the window keeps repainting between them.
class Messagerie_File final : public QObject, public Messagerie_Differee {
    Q_OBJECT

public:
    explicit Messagerie_File(Messagerie& cible);

    // True once every message queued so far has been passed on (none waits, and none is being
    // passed on under a message box). The queue passes them on by itself, a slice at a time.
    bool Tout_Transmis() const;
    // Drops every message queued and every message that comes after, until Reprend: the lines of
    // a cancelled work stop at once, however many it had queued.
    void Abandonne();
    // Passes messages on again (a new work starts).
    void Reprend();
    // True while a message is being passed on: under a message box that one of them opened, whose
    // own event loop runs the window meanwhile. Window's thread only.
    bool En_Transmission() const { return en_transmission_; }

signals:
    // Every queued message has been passed on.
    void Videe();

protected:
    void Retient(Message_Retenu message) override;

private:
    void Planifie();
    void Passe();
    // Passes messages on for at most `budget_ms` (0: all); true when the queue is empty.
    bool Transmet(int budget_ms);

    Messagerie& cible_;
    mutable std::mutex verrou_;
    std::deque<Message_Retenu> file_;
    bool appel_en_attente_ = false;  // under verrou_
    bool abandonnee_ = false;        // under verrou_
    bool en_transmission_ = false;   // window's thread only
};

// How a piece of work ended, as its `fin` sees it.
struct Issue_Travail {
    // The work was asked to stop. It may have ended before it saw the request: its result is
    // then whole, but the user no longer expects it.
    bool Annulee = false;
    // The work threw instead of returning: what it threw, in French, for the user.
    bool Echouee = false;
    QString Cause;
};

// What closing the window does to a work that runs: cancel it (a reading: the plate read before
// stays), or first ask the user whether to wait for its end or cancel it (a writing, whose outcome
// decides which file goes to CAM).
enum class Fermeture_Travail : std::uint8_t { Annuler, Demander };

// Runs one piece of work at a time on a thread of its own. Nothing a work throws leaves its
// thread: the exception becomes the work's outcome, handed to its `fin` on this object's thread.
class Travail final : public QObject {
    Q_OBJECT

public:
    // `messages`, when given, is the queue the work writes to: it is emptied before `fin` runs.
    explicit Travail(Messagerie_File* messages, QObject* parent = nullptr);
    ~Travail() override;

    // Starts `travail` on a worker thread with a fresh Progression, which it polls to know
    // whether to stop; `fin` runs on this object's thread once the work has returned or thrown,
    // with how it ended. False, and nothing started, while another piece of work runs. A Travail
    // destroyed while its work runs asks it to stop and waits for it; `fin` then never runs.
    bool Lance(const QString& nom, std::function<void(Progression&)> travail,
               std::function<void(const Issue_Travail&)> fin,
               Fermeture_Travail fermeture = Fermeture_Travail::Annuler);
    bool En_Cours() const { return fil_ != nullptr; }
    // The name given to Lance while the work runs, else the empty text.
    const QString& Nom() const { return nom_; }
    // What closing the window does to the running work.
    Fermeture_Travail Fermeture() const { return fermeture_; }
    // The running work's progress; nullptr when none runs.
    const Progression* progression() const { return progression_.get(); }
    // Asks the running work to stop at its next check; its messages not yet shown are dropped.
    void Annule();
    // While `oui`, a work that returns waits for its end to be shown: the window asks the user
    // what to do with the work, and the answer must still be able to cancel it.
    void Retient_Fin(bool oui) { fin_retenue_ = oui; }
    // Waits for the running work to return, then runs its `fin`. For the end of the program and
    // for tests. Under a message box that the work's messages opened, the end cannot come before
    // the box is closed: returns once the work has returned, its end still to come.
    void Attends();

signals:
    void Debut();
    // The work has ended: emitted before its `fin` runs, so that the window shows it is free.
    void Fin();
    // The work's `fin` has returned (its boxes closed).
    void Terminee();

private:
    void Termine(std::uint64_t generation);

    Messagerie_File* messages_;
    QThread* fil_ = nullptr;
    std::uint64_t generation_ = 0;
    std::shared_ptr<Progression> progression_;
    std::shared_ptr<Issue_Travail> issue_;  // written by the worker, read once it has ended
    std::function<void(const Issue_Travail&)> fin_;
    QString nom_;
    Fermeture_Travail fermeture_ = Fermeture_Travail::Annuler;
    bool fin_retenue_ = false;
};

}  // namespace brenvale::shell
