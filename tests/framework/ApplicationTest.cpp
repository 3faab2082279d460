#include <gtest/gtest.h>

#include <QStringList>
#include <stdexcept>

#include "framework/Application.h"
#include "framework/RuntimeException.h"
#include "support/TestSupport.h"

using framework::Application;

namespace {

class ApplicationGuard : public ::testing::Test {
protected:
    void SetUp() override {
        Application::SetUnhandledExceptionHandler([this](const std::exception& error) {
            const auto* runtime = dynamic_cast<const framework::RuntimeException*>(&error);
            reported_.append(runtime ? runtime->ClassName() + QStringLiteral(": ") + runtime->Message
                                     : QString::fromLatin1(error.what()));
        });
    }
    void TearDown() override { Application::SetUnhandledExceptionHandler(nullptr); }

    QStringList reported_;
};

} // namespace

TEST_F(ApplicationGuard, PassesTheAnswerOfAnEventThatEndsNormally) {
    EXPECT_TRUE(Application::Guard([] { return true; }));
    EXPECT_FALSE(Application::Guard([] { return false; }));
    EXPECT_TRUE(reported_.isEmpty());
}

TEST_F(ApplicationGuard, HandsEveryEscapingExceptionToTheHandlerOnce) {
    EXPECT_FALSE(Application::Guard([]() -> bool { throw framework::NilObjectException(QStringLiteral("gone")); }));
    EXPECT_FALSE(Application::Guard([]() -> bool { throw std::logic_error("broken"); }));
    EXPECT_FALSE(Application::Guard([]() -> bool { throw 7; }));
    EXPECT_EQ(reported_, (QStringList{"NilObjectException: gone", "broken",
                                      "RuntimeException: An exception of unknown type."}));
}

TEST_F(ApplicationGuard, AFailingHandlerOrNoneLetsNothingEscape) {
    Application::SetUnhandledExceptionHandler([](const std::exception&) { throw std::runtime_error("again"); });
    EXPECT_FALSE(Application::Guard([]() -> bool { throw std::runtime_error("first"); }));
    Application::SetUnhandledExceptionHandler(nullptr);
    EXPECT_FALSE(Application::Guard([]() -> bool { throw std::runtime_error("logged"); }));
}
