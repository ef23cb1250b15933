// The reader's worker thread, in one place so that a test can refuse the thread or make its work
// fail, as the system or a lack of memory would.
#pragma once

#include <functional>
#include <thread>

namespace brenvale {

class Ouvrier_Relecture {
public:
    virtual ~Ouvrier_Relecture() = default;
    // A new thread running `travail`. Throws std::system_error when the system gives none.
    virtual std::thread Demarre(std::function<void()> travail);
    // Runs the worker's `lecture`, on that thread; throws what the reading throws.
    virtual void Lit(const std::function<void()>& lecture);
};

// The worker in use: the real one, unless a test put another in place. Returns the previous one.
Ouvrier_Relecture& Ouvrier_En_Place();
Ouvrier_Relecture* Remplace_Ouvrier(Ouvrier_Relecture* ouvrier);  // nullptr: the real one

}  // namespace brenvale
