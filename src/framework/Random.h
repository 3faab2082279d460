#pragma once

#include <QList>
#include <QtGlobal>
#include <random>

namespace framework {

// The program's one source of random numbers. It is seeded once from the system's
// entropy and never reseeded behind the caller's back; tests seed it themselves or
// script the numbers it gives.
class Random {
public:
    static Random& Get();

    // A number in [0, 1): the next scripted number if any, else the generator's.
    double Number();
    // A whole number from low to high, both included, drawn through Number():
    // low + floor(u * (high - low + 1)), kept within the bounds. When high < low it
    // is low and no number is drawn.
    qint32 InRange(qint32 low, qint32 high);

    void Seed(quint64 seed);

    // Numbers that Number() gives, in order, before it draws from the generator
    // again. Each call adds to the end of what is still waiting.
    void Script(const QList<double>& numbers);
    void ClearScript() { script_.clear(); }
    int ScriptedLeft() const { return static_cast<int>(script_.size()); }

private:
    Random();

    std::mt19937_64 engine_;
    QList<double> script_;
};

} // namespace framework
