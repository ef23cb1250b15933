// plancher NB_ENREGISTREMENTS SORTIE: the least work any converter must do for an output of that
// many records: format each 80-column record with eight reals by std::to_chars into one buffer,
// write the buffer with one call and sync it to the disk, as the converter syncs its output before
// it replaces the earlier file. The measuring script compares the conversion against it.
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "Usage : plancher NB_ENREGISTREMENTS SORTIE\n");
        return 1;
    }
    const long nombre = std::atol(argv[1]);
    std::string tampon;
    tampon.resize(static_cast<std::size_t>(nombre) * 82);
    char* p = tampon.data();
    double valeur = 0.123456;
    for (long i = 1; i <= nombre; ++i) {
        char* debut = p;
        for (int k = 0; k < 8; ++k) {
            p = std::to_chars(p, debut + 64, valeur, std::chars_format::fixed, 4).ptr;
            *p++ = ',';
            valeur += 1.0137;
            if (valeur >= 99.0) {  // eight "12.3456," fill the 64 data columns
                valeur -= 99.0;
            }
        }
        std::memset(p, ' ', static_cast<std::size_t>(debut + 72 - p));
        p = debut + 72;
        *p++ = 'P';
        char* fin = std::to_chars(p, p + 7, i).ptr;  // sequence number, then padded to 7 digits
        const auto chiffres = fin - p;
        std::memmove(p + (7 - chiffres), p, static_cast<std::size_t>(chiffres));
        std::memset(p, '0', static_cast<std::size_t>(7 - chiffres));
        p += 7;
        *p++ = '\r';
        *p++ = '\n';
    }
    std::FILE* f = std::fopen(argv[2], "wb");
    if (f == nullptr) {
        std::perror(argv[2]);
        return 2;
    }
    const std::size_t taille = static_cast<std::size_t>(p - tampon.data());
    if (std::fwrite(tampon.data(), 1, taille, f) != taille || std::fflush(f) != 0 ||
        ::fsync(fileno(f)) != 0 || std::fclose(f) != 0) {
        std::perror(argv[2]);
        return 2;
    }
    return 0;
}
