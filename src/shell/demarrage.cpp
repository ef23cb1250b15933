/*
 * Startup checks: whether a display is reachable before the application opens a window, the French
 * message to print when it is not, and the loading of Qt's French translations for its standard
 * dialogs.
 */
#include "demarrage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdlib>

namespace brenvale::shell {

bool Affichage_Disponible(const std::function<const char*(const char*)>& variable)
{
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    const auto valeur = [&variable](const char* nom) {
        // With no lookup function given, the process environment is read; a variable set to an
        // empty value counts as unset.
        const char* v = variable ? variable(nom) : std::getenv(nom);
        return v != nullptr && *v != '\0';
    };
    return valeur("DISPLAY") || valeur("WAYLAND_DISPLAY") || valeur("QT_QPA_PLATFORM");
#else
    (void)variable;
    // Outside Linux and FreeBSD a display is assumed.
    return true;
#endif
}

QString Message_Sans_Affichage()
{
    return QStringLiteral(
        "brenvale : aucun affichage disponible (ni DISPLAY, ni WAYLAND_DISPLAY, ni "
        "QT_QPA_PLATFORM), la fenêtre ne peut pas s'ouvrir.\n"
        "Lancez-le depuis une session graphique, ou convertissez en ligne de commande avec "
        "brenvale-convert.\n");
}

QTranslator* Installe_Traductions_Qt(QCoreApplication& application)
{
    // Parented to the application, so it is deleted with it once installed.
    auto* traducteur = new QTranslator(&application);
    // A copy built into the program (the Windows build carries one) comes first, then Qt's own.
    for (const QString& dossier :
         {QStringLiteral(":/traductions"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
        // Looks for the qtbase file for fr_FR in each folder, trying names such as qtbase_fr_FR,
        // then qtbase_fr. The first folder where loading succeeds is used.
        if (traducteur->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"),
                             QStringLiteral("_"), dossier)) {
            QCoreApplication::installTranslator(traducteur);
            return traducteur;
        }
    }
    // No folder had the translations: the translator is deleted and nothing is installed.
    delete traducteur;
    return nullptr;
}

}  // namespace brenvale::shell
