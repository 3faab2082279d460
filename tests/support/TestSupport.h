#pragma once

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <initializer_list>
#include <ostream>
#include <utility>

#include "framework/Dictionary.h"

namespace testsupport {

// Installs the scripted seams (messages, modal windows, clock, random numbers,
// system actions) for the whole test program and routes the seams' test failures
// into GoogleTest.
class SeamEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
};

// Base fixture for tests that drive the seams: every test starts with fresh test
// seams (empty queues, virtual time at its start, the test seed), and fails when
// it leaves queued message answers, modal scripts or chooser answers unused.
class SeamTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// While it exists, test failures reported by the seams are collected here
// instead of failing the test; afterwards they go to GoogleTest again.
class FailureCapture {
public:
    FailureCapture();
    ~FailureCapture();
    FailureCapture(const FailureCapture&) = delete;
    FailureCapture& operator=(const FailureCapture&) = delete;

    const QStringList& Failures() const { return failures_; }

private:
    QStringList failures_;
};

// Routes the seams' test failures into GoogleTest as non-fatal failures.
void ReportSeamFailuresToGoogleTest();

// Absolute path of a fixture file below the test folder's "data" folder. Inline,
// so that it sees the folder each test program is compiled with.
inline QString FixturePath(const QString& relative) {
#ifdef QUANDRIX_TEST_DATA
    return QStringLiteral(QUANDRIX_TEST_DATA "/") + relative;
#else
    return relative;
#endif
}

// A text from UTF-8, and a settings dictionary from key/value pairs in their order.
inline QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

inline framework::DictionaryPtr Dict(std::initializer_list<std::pair<const char*, const char*>> entries) {
    framework::DictionaryPtr d = framework::NewDictionary();
    for (const auto& [key, value] : entries) d->SetValue(Q(key), Q(value));
    return d;
}

} // namespace testsupport

// Test failures show texts as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{';
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0) *os << ", ";
        PrintTo(list[i], os);
    }
    *os << '}';
}
