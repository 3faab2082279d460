#pragma once

// Where a run stands and how it is moved, as the run's tests with and without a
// window both describe their walks through a questionnaire.

#include <QList>
#include <QtGlobal>
#include <ostream>

namespace runtest {

// Where the run stands: section and iteration, or the end of the run.
struct Place {
    qint32 section;
    qint32 iteration;
    bool operator==(const Place& o) const { return section == o.section && iteration == o.iteration; }
};
constexpr Place kEnded{-9, -9};

inline void PrintTo(const Place& p, std::ostream* os) { *os << "(" << p.section << ", " << p.iteration << ")"; }

enum class Move { Forward, Back };

// A walk through three sections of which section 1 is protected by a password
// and iterates twice; sections 0 and 2 are open. Each step moves, answers the
// password prompt when there is one, and tells where the run then stands and
// whether it asked.
struct PasswordStep {
    Move move;
    bool answer; // used only when the step asks
    Place to;
    bool asks;
};

inline QList<PasswordStep> PasswordSteps() {
    return {
        {Move::Forward, false, {0, 0}, true},  // refused: stays
        {Move::Forward, true, {1, 0}, true},   // given: enters
        {Move::Forward, false, {1, 1}, false}, // iterations do not ask
        {Move::Back, false, {1, 0}, false},
        {Move::Back, false, {0, 0}, false}, // an open section does not ask
        {Move::Forward, true, {1, 0}, true},
        {Move::Forward, false, {1, 1}, false},
        {Move::Forward, false, {2, 0}, false},
        {Move::Back, false, {2, 0}, true}, // refused on the way back: stays
        {Move::Back, true, {1, 1}, true},  // given: enters at its last iteration
    };
}

} // namespace runtest
