/*
 * Keeps the worker in use behind a pointer that starts at a default instance; Remplace_Ouvrier
 * swaps it and returns the previous one, and Ouvrier_En_Place returns the current one.
 */
#include "import/ouvrier_relecture.h"

#include <utility>

namespace brenvale {

namespace {

Ouvrier_Relecture ouvrier_reel;
Ouvrier_Relecture* ouvrier = &ouvrier_reel;

}  // namespace

std::thread Ouvrier_Relecture::Demarre(std::function<void()> travail)
{
    return std::thread(std::move(travail));
}

void Ouvrier_Relecture::Lit(const std::function<void()>& lecture) { lecture(); }

Ouvrier_Relecture& Ouvrier_En_Place() { return *ouvrier; }

Ouvrier_Relecture* Remplace_Ouvrier(Ouvrier_Relecture* nouveau)
{
    Ouvrier_Relecture* avant = ouvrier;
    // A null argument puts the default instance back, so the pointer never becomes null.
    ouvrier = nouveau != nullptr ? nouveau : &ouvrier_reel;
    return avant;
}

}  // namespace brenvale
