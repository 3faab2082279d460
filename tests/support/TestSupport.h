#pragma once

#include <QString>
#include <gtest/gtest.h>
#include <ostream>

namespace testsupport {

// Installs the scripted seams (messages, modal windows, clock, random numbers,
// system actions) before every test and checks after it that nothing was left
// unanswered.
class SeamEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
};

// Absolute path of a fixture file below the test folder's "data" folder.
QString FixturePath(const QString& relative);

} // namespace testsupport

// Test failures show texts as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
