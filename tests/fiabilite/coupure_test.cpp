// A power cut while the converter replaces a file, on a real ext4 file system: a loop-mounted image
// whose file system is shut down at once, its journal not flushed (EXT4_IOC_SHUTDOWN with
// NOLOGFLUSH, as the kernel's own crash tests do), then mounted again. Whenever the cut falls, the
// output is the earlier file or the new one, whole, and nothing else is there; once the converter
// has said it succeeded, the new file is there.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "fiabilite/programme.h"
#include "generateur.h"
#include "support/support.h"

#ifndef EXT4_IOC_SHUTDOWN
// The request number of the ext4 shutdown ioctl, for system headers that do not define it; the
// kernel reads a 32-bit flag through the pointer passed with it.
#define EXT4_IOC_SHUTDOWN _IOR('X', 125, std::uint32_t)
#endif

namespace brenvale {
namespace {

namespace fs = std::filesystem;
using test::Lit_Fichier;

// This flag stops the file system at once and drops its uncommitted journal, so anything not yet
// committed is lost as in a power cut.
constexpr std::uint32_t Sans_Vidage_Du_Journal = 2;  // EXT4_GOING_FLAGS_NOLOGFLUSH

// Runs a command of fixed words (paths made by the test); returns its output, or nothing when it
// failed.
bool Commande(const std::string& ligne, std::string& sortie)
{
    // Standard error is merged into the captured text so that a failed mount or mkfs gives its
    // reason in the skip or failure message.
    const std::string complete = ligne + " 2>&1";
    sortie.clear();
    std::FILE* flux = ::popen(complete.c_str(), "r");
    if (flux == nullptr) {
        return false;
    }
    char bloc[256];
    // The pipe is drained to its end before pclose, so the child never blocks on a full pipe while
    // pclose waits for it.
    while (std::fgets(bloc, sizeof bloc, flux) != nullptr) {
        sortie += bloc;
    }
    // pclose gives a wait status, which is 0 only for a normal exit with code 0; a nonzero exit or
    // a signal counts as failure.
    return ::pclose(flux) == 0;
}

// Mounts the image on the mount point for its lifetime. The destructor unmounts only what the
// constructor mounted, and deleted copies keep the unmount to a single one.
class Montage {
public:
    Montage(const fs::path& image, const fs::path& point) : point_(point)
    {
        monte_ =
            Commande("mount -o loop '" + image.string() + "' '" + point.string() + "'", message_);
    }
    ~Montage()
    {
        if (monte_) {
            std::string ignore;
            Commande("umount '" + point_.string() + "'", ignore);
        }
    }
    Montage(const Montage&) = delete;
    Montage& operator=(const Montage&) = delete;
    bool Monte() const { return monte_; }
    const std::string& Message() const { return message_; }

private:
    fs::path point_;
    bool monte_ = false;
    std::string message_;
};

std::vector<std::string> Noms(const fs::path& dossier)
{
    std::vector<std::string> noms;
    for (const auto& e : fs::directory_iterator(dossier)) {
        noms.push_back(e.path().filename().string());
    }
    // Sorting makes the comparison with {"lost+found", "p.igs"} independent of the order in which
    // the directory lists its entries.
    std::sort(noms.begin(), noms.end());
    return noms;
}

TEST(Coupure, LAncienOuLeNouveauEntierAToutMoment)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to mount a loop-device ext4 image and shut it down";
    }
    test::Dossier_Temporaire dossier;
    const fs::path image = dossier / "disque.img";
    const fs::path point = dossier / "montage";
    fs::create_directory(point);
    fs::create_directory(dossier / "journaux");
    std::string message;
    {
        const int fd = ::open(image.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        // 64 << 20 = 67108864 bytes, a 64 MiB image made by ftruncate without writing its blocks.
        ASSERT_EQ(::ftruncate(fd, off_t{64} << 20), 0);
        ::close(fd);
    }
    if (!Commande("mkfs.ext4 -q -F '" + image.string() + "'", message)) {
        GTEST_SKIP() << "mkfs.ext4 did not run (e2fsprogs missing?): " << message;
    }
    {
        // The trial mount sits in its own block so it is unmounted before the loop mounts the same
        // image again.
        const Montage essai(image, point);
        if (!essai.Monte()) {
            GTEST_SKIP() << "this machine does not let a loop device be mounted (a container "
                            "without loop devices or mount rights): "
                         << essai.Message();
        }
    }

    const fs::path feat = dossier / "entree.feat";
    test::Ecrit_Fichier(feat, banc::Genere_Features(3000, 13));
    // The reference conversion runs outside the image; its bytes are the whole new file each cut
    // is compared to.
    const auto ref =
        test::Execute({feat.string(), (dossier / "ref.igs").string()}, dossier / "journaux");
    ASSERT_EQ(ref.statut, 0) << ref.erreurs;
    const std::string nouveau = Lit_Fichier(dossier / "ref.igs");
    const std::string ancien = "ancienne sortie\r\n";
    const fs::path sortie = point / "p.igs";

    int anciens = 0;
    int nouveaux = 0;
    // Cut delays in milliseconds, from an instant cut to well after the start; -1 waits for the
    // program's exit and cuts right after it.
    for (const int attente_ms : {0, 1, 2, 5, 10, 20, 40, 80, 160, 320, 640, -1}) {
        SCOPED_TRACE("cut after " + std::to_string(attente_ms) + " ms");
        bool reussi_avant_la_coupure = false;
        {
            const Montage montage(image, point);
            ASSERT_TRUE(montage.Monte()) << montage.Message();
            test::Ecrit_Fichier(sortie, ancien);
            ::sync();
            test::Programme programme({feat.string(), sortie.string()}, dossier / "journaux");
            if (attente_ms < 0) {
                reussi_avant_la_coupure = programme.Attend() == 0;  // the cut right after exit 0
                ASSERT_TRUE(reussi_avant_la_coupure) << programme.Erreurs();
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(attente_ms));
                // Fini is checked first so a run still going is not waited on; success only counts
                // when the exit came before the cut.
                reussi_avant_la_coupure = programme.Fini() && programme.Attend() == 0;
            }
            const int racine = ::open(point.c_str(), O_RDONLY | O_DIRECTORY);
            ASSERT_GE(racine, 0);
            std::uint32_t mode = Sans_Vidage_Du_Journal;
            ASSERT_EQ(::ioctl(racine, EXT4_IOC_SHUTDOWN, &mode), 0) << std::strerror(errno);
            ::close(racine);
            // The child is reaped after the cut; its status no longer matters here.
            programme.Attend();
        }
        const Montage apres(image, point);  // the journal is replayed
        ASSERT_TRUE(apres.Monte()) << apres.Message();
        const std::string resultat = Lit_Fichier(sortie);
        EXPECT_TRUE(resultat == ancien || resultat == nouveau) << resultat.size() << " bytes";
        if (reussi_avant_la_coupure) {
            EXPECT_EQ(resultat, nouveau) << "exit 0 came before the cut";
        }
        anciens += resultat == ancien ? 1 : 0;
        nouveaux += resultat == nouveau ? 1 : 0;
        // A leftover temporary or partial file from the replacement would show up as a third name.
        EXPECT_EQ(Noms(point), (std::vector<std::string>{"lost+found", "p.igs"}));
    }
    std::cout << "power cuts: " << anciens << " left the earlier file, " << nouveaux
              << " the new one, none anything else\n";
    // The counts go into the test report.
    RecordProperty("coupures_ancien", anciens);
    RecordProperty("coupures_nouveau", nouveaux);
}

}  // namespace
}  // namespace brenvale
