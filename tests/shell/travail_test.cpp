// The seam between the window and the work it runs on a thread of its own.
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <new>
#include <optional>
#include <stdexcept>

#include "travail.h"

using brenvale::Progression;
using brenvale::shell::Fermeture_Travail;
using brenvale::shell::Issue_Travail;
using brenvale::shell::Messagerie_File;
using brenvale::shell::Travail;

namespace {

// Keeps the lines passed on to it.
class Journal final : public brenvale::Messagerie {
public:
    QStringList lignes;
    void Ajoute_Log(std::string_view texte) override
    {
        lignes << QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size()));
    }
    void Message_Log(std::string_view texte) override { Ajoute_Log(texte); }
    void Boite_Message(std::string_view texte) override { Ajoute_Log(texte); }
};

}  // namespace

class Travail_Test : public QObject {
    Q_OBJECT

private slots:
    // Whatever a work throws is its outcome, handed to its end on the window's thread; the
    // program goes on.
    void ce_que_lance_un_travail_est_son_issue_data()
    {
        QTest::addColumn<int>("sorte");
        QTest::addColumn<bool>("echouee");
        QTest::addColumn<QString>("cause");
        QTest::newRow("rend la main") << 0 << false << QString();
        QTest::newRow("erreur du noyau")
            << 1 << true << QStringLiteral("matrice de déterminant nul");
        QTest::newRow("memoire epuisee") << 2 << true << QStringLiteral("mémoire insuffisante");
        QTest::newRow("autre chose qu'une exception")
            << 3 << true << QStringLiteral("erreur inattendue");
    }
    void ce_que_lance_un_travail_est_son_issue()
    {
        QFETCH(int, sorte);
        QFETCH(bool, echouee);
        QFETCH(QString, cause);
        Travail travail(nullptr);
        std::optional<Issue_Travail> issue;
        QVERIFY(travail.Lance(
            QStringLiteral("Essai"),
            [sorte](Progression&) {
                switch (sorte) {
                    case 1:
                        throw std::runtime_error("matrice de déterminant nul");
                    case 2:
                        throw std::bad_alloc();
                    case 3:
                        throw 42;
                    default:
                        break;
                }
            },
            [&issue](const Issue_Travail& fin) { issue = fin; }));
        QTRY_VERIFY(issue.has_value());
        QCOMPARE(issue->Echouee, echouee);
        QCOMPARE(issue->Cause, cause);
        QVERIFY(!issue->Annulee);
        QVERIFY(!travail.En_Cours());
    }

    // A cancel is asked for and read by the work, which returns; its end knows it was asked.
    void un_travail_annule_rend_la_main()
    {
        Travail travail(nullptr);
        std::atomic<bool> commence{false};
        std::optional<Issue_Travail> issue;
        travail.Lance(
            QStringLiteral("Essai"),
            [&commence](Progression& progression) {
                commence = true;
                while (!progression.Annulee()) {
                    QThread::msleep(1);
                }
            },
            [&issue](const Issue_Travail& fin) { issue = fin; });
        QTRY_VERIFY(commence.load());
        travail.Annule();
        QTRY_VERIFY(issue.has_value());
        QVERIFY(issue->Annulee);
        QVERIFY(!issue->Echouee);
    }

    // Destroyed while its work runs (a preview window closed while it builds), the seam asks the
    // work to stop and waits for it; the end, whose window is gone, never runs.
    void un_travail_detruit_pendant_qu_il_tourne()
    {
        std::atomic<bool> commence{false};
        std::atomic<bool> rendu{false};
        bool fin_appelee = false;
        {
            Travail travail(nullptr);
            travail.Lance(
                QStringLiteral("Essai"),
                [&](Progression& progression) {
                    commence = true;
                    while (!progression.Annulee()) {
                        QThread::msleep(1);
                    }
                    rendu = true;
                },
                [&fin_appelee](const Issue_Travail&) { fin_appelee = true; });
            QTRY_VERIFY(commence.load());
        }
        QVERIFY(rendu.load());
        QCoreApplication::processEvents();
        QVERIFY(!fin_appelee);
    }

    // Once the work is asked to stop, none of its lines reach the window any more: neither those
    // queued nor those it writes before it sees the request. The next work's lines pass again.
    void un_travail_annule_se_tait()
    {
        Journal journal;
        Messagerie_File file(journal);
        Travail travail(&file);
        std::atomic<int> ecrites{0};
        std::atomic<bool> continuer{false};
        std::atomic<bool> vu_annule{false};
        travail.Lance(
            QStringLiteral("Essai"),
            [&](Progression& progression) {
                for (int i = 0; i < 100; ++i) {
                    file.Ajoute_Log("avant");
                    ++ecrites;
                }
                while (!continuer) {
                    QThread::msleep(1);
                }
                // Asked to stop meanwhile; it writes on before it looks.
                file.Ajoute_Log("apres");
                vu_annule = progression.Annulee();
            },
            [](const Issue_Travail&) {});
        // No event runs meanwhile: the 100 lines wait in the queue.
        for (int i = 0; i < 10000 && ecrites < 100; ++i) {
            QThread::msleep(1);
        }
        QCOMPARE(ecrites.load(), 100);
        travail.Annule();
        continuer = true;
        travail.Attends();
        QVERIFY(vu_annule.load());
        QVERIFY(journal.lignes.isEmpty());

        travail.Lance(
            QStringLiteral("Suite"), [&file](Progression&) { file.Ajoute_Log("suite"); },
            [](const Issue_Travail&) {});
        travail.Attends();
        QCOMPARE(journal.lignes, QStringList{QStringLiteral("suite")});
    }

    // What closing the window does is said when the work starts; Terminee follows the end,
    // once the end has returned.
    void fermeture_et_fin()
    {
        Travail travail(nullptr);
        QStringList ordre;
        connect(&travail, &Travail::Fin, this, [&ordre] { ordre << QStringLiteral("Fin"); });
        connect(&travail, &Travail::Terminee, this,
                [&ordre] { ordre << QStringLiteral("Terminee"); });
        travail.Lance(
            QStringLiteral("Écriture"), [](Progression&) {},
            [&ordre](const Issue_Travail&) { ordre << QStringLiteral("fin"); },
            Fermeture_Travail::Demander);
        QCOMPARE(travail.Fermeture(), Fermeture_Travail::Demander);
        travail.Attends();
        QCOMPARE(ordre, (QStringList{"Fin", "fin", "Terminee"}));
        travail.Lance(
            QStringLiteral("Relecture"), [](Progression&) {}, [](const Issue_Travail&) {});
        QCOMPARE(travail.Fermeture(), Fermeture_Travail::Annuler);
        travail.Attends();
    }
};

QTEST_MAIN(Travail_Test)
#include "travail_test.moc"
