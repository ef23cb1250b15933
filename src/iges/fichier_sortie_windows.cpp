// Windows: the files are opened through the wide C runtime calls, so that any name the file system
// can hold works, whatever the ANSI code page.
#include "iges/fichier_sortie.h"

#include <cwchar>

#include <cerrno>
#include <memory>
#include <system_error>

#include "base/chemins.h"
#include "iges/enregistrements.h"

namespace brenvale {

namespace {

constexpr std::size_t Taille_Tampon = std::size_t{1} << 20;

[[noreturn]] void Echec(const char* action, const std::string& chemin, int erreur)
{
    std::string texte = std::string(action) + " « " + chemin + " »";
    if (erreur != 0) {
        texte += " : " + std::generic_category().message(erreur);
    }
    throw Erreur_Sortie_IGES(texte);
}

std::FILE* Ouvre(const std::string& chemin, const wchar_t* mode)
{
    try {
        return _wfopen(Chemin_Systeme(chemin).c_str(), mode);
    } catch (const std::filesystem::filesystem_error&) {
        errno = EINVAL;  // not UTF-8: no file has this name
        return nullptr;
    }
}

}  // namespace

Fichier_Sortie::Fichier_Sortie(std::string chemin) : chemin_(std::move(chemin))
{
    errno = 0;
    fichier_ = Ouvre(chemin_, L"wb");
    if (fichier_ == nullptr) {
        Echec("impossible de créer le fichier", chemin_, errno);
    }
    // The buffer is ours; stdio's own would only copy every byte once more.
    std::setvbuf(fichier_, nullptr, _IONBF, 0);
    tampon_.reserve(Taille_Tampon + 4096);
}

Fichier_Sortie::~Fichier_Sortie()
{
    if (fichier_ != nullptr) {
        std::fclose(fichier_);
    }
}

void Fichier_Sortie::Vide_Si_Plein()
{
    if (tampon_.size() >= Taille_Tampon) {
        Vide();
    }
}

void Fichier_Sortie::Vide()
{
    if (tampon_.empty()) {
        return;
    }
    if (fichier_ == nullptr) {
        Echec("impossible d'écrire dans le fichier déjà fermé", chemin_, 0);
    }
    errno = 0;
    const auto ecrits = std::fwrite(tampon_.data(), 1, tampon_.size(), fichier_);
    if (ecrits != tampon_.size()) {
        Echec("impossible d'écrire dans le fichier", chemin_, errno != 0 ? errno : EIO);
    }
    tampon_.clear();
}

void Fichier_Sortie::Ajoute_Fichier(const std::string& source)
{
    Vide();
    errno = 0;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> entree(Ouvre(source, L"rb"),
                                                                 &std::fclose);
    if (!entree) {
        Echec("impossible de relire le fichier temporaire", source, errno);
    }
    tampon_.resize(Taille_Tampon);
    for (;;) {
        errno = 0;
        const auto lus = std::fread(tampon_.data(), 1, Taille_Tampon, entree.get());
        if (lus < Taille_Tampon && std::ferror(entree.get()) != 0) {
            const int erreur = errno != 0 ? errno : EIO;
            tampon_.clear();
            Echec("impossible de relire le fichier temporaire", source, erreur);
        }
        tampon_.resize(lus);
        Vide();
        if (lus < Taille_Tampon) {
            break;
        }
        tampon_.resize(Taille_Tampon);
    }
}

void Fichier_Sortie::Ferme()
{
    Vide();
    std::FILE* f = fichier_;
    fichier_ = nullptr;
    errno = 0;
    if (f != nullptr && std::fclose(f) != 0) {
        Echec("impossible de terminer le fichier", chemin_, errno != 0 ? errno : EIO);
    }
}

}  // namespace brenvale
