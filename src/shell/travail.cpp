#include "travail.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <exception>
#include <new>

namespace brenvale::shell {

// Passing messages on stops after this long, so that the window repaints in between.
constexpr int Budget_Transmission_Ms = 20;
// The messages a work queues are passed on this long after the first of them: the window's
// thread wakes a few dozen times a second, not once per message (a plate of 32,767 features can
// queue as many lines), and leaves the cores to the work meanwhile.
constexpr int Delai_Transmission_Ms = 15;

Messagerie_File::Messagerie_File(Messagerie& cible) : cible_(cible) {}

void Messagerie_File::Retient(Message_Retenu message)
{
    {
        const std::lock_guard garde(verrou_);
        if (abandonnee_) {
            return;
        }
        file_.push_back(std::move(message));
        if (appel_en_attente_) {
            return;
        }
        appel_en_attente_ = true;
    }
    Planifie();
}

void Messagerie_File::Planifie()
{
    // From the work's thread: the timer starts on the window's.
    QMetaObject::invokeMethod(
        this, [this] { QTimer::singleShot(Delai_Transmission_Ms, this, &Messagerie_File::Passe); },
        Qt::QueuedConnection);
}

void Messagerie_File::Passe()
{
    {
        const std::lock_guard garde(verrou_);
        appel_en_attente_ = false;
    }
    if (!Transmet(Budget_Transmission_Ms)) {
        // More than one slice's worth: the rest once the window has had its turn.
        const std::lock_guard garde(verrou_);
        if (appel_en_attente_) {
            return;
        }
        appel_en_attente_ = true;
        QMetaObject::invokeMethod(this, &Messagerie_File::Passe, Qt::QueuedConnection);
    }
}

bool Messagerie_File::Tout_Transmis() const
{
    const std::lock_guard garde(verrou_);
    return file_.empty() && !en_transmission_;
}

void Messagerie_File::Abandonne()
{
    const std::lock_guard garde(verrou_);
    abandonnee_ = true;
    file_.clear();
}

void Messagerie_File::Reprend()
{
    const std::lock_guard garde(verrou_);
    abandonnee_ = false;
}

bool Messagerie_File::Transmet(int budget_ms)
{
    // A message box opens its own event loop, where a later call may come: the first call goes
    // on once the box is closed, so that the messages keep their order.
    if (en_transmission_) {
        return true;
    }
    en_transmission_ = true;
    QElapsedTimer chrono;
    chrono.start();
    bool vide = false;
    while (true) {
        Message_Retenu message;
        {
            const std::lock_guard garde(verrou_);
            if (file_.empty()) {
                vide = true;
                break;
            }
            message = std::move(file_.front());
            file_.pop_front();
        }
        message.Transmet(cible_);
        if (budget_ms > 0 && chrono.elapsed() >= budget_ms) {
            break;
        }
    }
    en_transmission_ = false;
    if (vide) {
        emit Videe();
    }
    return vide;
}

Travail::Travail(Messagerie_File* messages, QObject* parent) : QObject(parent), messages_(messages)
{
}

Travail::~Travail()
{
    if (fil_ != nullptr) {
        progression_->Annule();
        fil_->wait();
        delete fil_;
    }
}

bool Travail::Lance(const QString& nom, std::function<void(Progression&)> travail,
                    std::function<void(const Issue_Travail&)> fin, Fermeture_Travail fermeture)
{
    if (fil_ != nullptr) {
        return false;
    }
    if (messages_ != nullptr) {
        messages_->Reprend();
    }
    fermeture_ = fermeture;
    progression_ = std::make_shared<Progression>();
    issue_ = std::make_shared<Issue_Travail>();
    fin_ = std::move(fin);
    nom_ = nom;
    fil_ = QThread::create(
        [progression = progression_, issue = issue_, travail = std::move(travail)]() noexcept {
            // Whatever the work throws ends here: a thread left by an exception ends the program.
            try {
                travail(*progression);
            } catch (const std::bad_alloc&) {
                issue->Echouee = true;
                issue->Cause = QStringLiteral("mémoire insuffisante");
            } catch (const std::exception& e) {
                issue->Echouee = true;
                issue->Cause = QString::fromUtf8(e.what());
            } catch (...) {
                issue->Echouee = true;
                issue->Cause = QStringLiteral("erreur inattendue");
            }
        });
    const auto generation = ++generation_;
    connect(
        fil_, &QThread::finished, this, [this, generation] { Termine(generation); },
        Qt::QueuedConnection);
    emit Debut();
    fil_->start();
    return true;
}

void Travail::Annule()
{
    if (progression_) {
        progression_->Annule();
        if (messages_ != nullptr) {
            messages_->Abandonne();
        }
    }
}

void Travail::Attends()
{
    if (fil_ == nullptr) {
        return;
    }
    fil_->wait();
    while (fil_ != nullptr) {
        if (fin_retenue_ || (messages_ != nullptr && messages_->En_Transmission())) {
            return;
        }
        Termine(generation_);
        if (fil_ != nullptr) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
}

void Travail::Termine(std::uint64_t generation)
{
    if (fil_ == nullptr || generation != generation_) {
        return;  // already ended through Attends
    }
    // The work's own messages come before what its end prints. They are passed on a slice at a
    // time (thousands of lines would hold the window for a long moment at once), or are held
    // under a message box: the end waits for them.
    if (fin_retenue_ || (messages_ != nullptr && !messages_->Tout_Transmis())) {
        QTimer::singleShot(10, this, [this, generation] { Termine(generation); });
        return;
    }
    fil_->wait();
    delete fil_;
    fil_ = nullptr;
    auto fin = std::move(fin_);
    fin_ = nullptr;
    nom_.clear();
    // Kept for `fin`, which may ask whether the work was cancelled, or start another work.
    const std::shared_ptr<Progression> progression = progression_;
    Issue_Travail issue = *issue_;
    issue.Annulee = progression->Annulee();
    // The window shows it is free before the end shows its own boxes.
    emit Fin();
    if (fin) {
        fin(issue);
    }
    if (progression_ == progression) {
        progression_.reset();
    }
    emit Terminee();
}

}  // namespace brenvale::shell
