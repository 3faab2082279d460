#include "framework/Random.h"

#include <cmath>

namespace framework {

Random& Random::Get() {
    static Random random;
    return random;
}

Random::Random() {
    std::random_device entropy;
    std::seed_seq seed{entropy(), entropy(), entropy(), entropy()};
    engine_.seed(seed);
}

double Random::Number() {
    if (!script_.isEmpty()) return script_.takeFirst();
    // The top 53 bits make every double of [0, 1) with that spacing equally likely
    // and can never round up to 1.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

qint32 Random::InRange(qint32 low, qint32 high) {
    if (high < low) return low;
    const double span = static_cast<double>(qint64(high) - qint64(low) + 1);
    const double offset = std::floor(Number() * span);
    // Also keeps a scripted number outside [0, 1), or NaN, within the bounds.
    if (!(offset >= 0)) return low;
    if (offset >= span) return high;
    return static_cast<qint32>(qint64(low) + static_cast<qint64>(offset));
}

void Random::Seed(quint64 seed) { engine_.seed(seed); }

void Random::Script(const QList<double>& numbers) { script_.append(numbers); }

} // namespace framework
