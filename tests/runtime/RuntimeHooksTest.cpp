/*
 * Checks where per-control bindings are kept. Until SetBindingStore is called, the run keeps each
 * member's binding itself. After that call, reads and writes go through the given getter and
 * setter, under a window-and-control key.
 */
#include <gtest/gtest.h>

#include <QHash>

#include "framework/Label.h"
#include "framework/Window.h"
#include "runtime/RuntimeHooks.h"
#include "support/TestSupport.h"

namespace {

class RuntimeHooksTest : public testsupport::SeamTest {
protected:
    void TearDown() override {
        // Hooks are reset before the base teardown so that a store left by a test does not reach
        // later tests. Such a store may capture one of the test's locals by reference.
        RuntimeHooks::Reset();
        SeamTest::TearDown();
    }
};

} // namespace

TEST_F(RuntimeHooksTest, BindingsGoToTheProgramsStoreOrElseToTheRunsOwn) {
    framework::WindowDesign design;
    design.controls = {framework::StaticText("aLabel", {0, 0, 10, 10}, "").Index(0).Hidden()};
    framework::Window window("wndQuestionnaire", design);
    framework::Control& member = *window.NewMember("aLabel");
    // Two members come from the same design control, yet each keeps its own binding.
    framework::Control& other = *window.NewMember("aLabel");

    // Without the program's store the run keeps its own.
    RuntimeHooks::SetBinding(member, "q1=2");
    EXPECT_EQ(RuntimeHooks::GetBinding(member), "q1=2");
    EXPECT_EQ(RuntimeHooks::GetBinding(other), "");
    RuntimeHooks::ClearBinding(member);
    EXPECT_EQ(RuntimeHooks::GetBinding(member), "");

    QHash<QString, QString> program;
    RuntimeHooks::SetBindingStore([&](const QString& key) { return program.value(key); },
                                  [&](const QString& key, const QString& value) { program.insert(key, value); });
    RuntimeHooks::SetBinding(member, "q2=1");
    // The key is the window name, a bar, the control name, a slash and a number. Here the first
    // member made is keyed "/1".
    EXPECT_EQ(program, (QHash<QString, QString>{{"wndQuestionnaire|aLabel/1", "q2=1"}}));
    EXPECT_EQ(RuntimeHooks::GetBinding(member), "q2=1");
    RuntimeHooks::ClearBinding(member);
    // Clearing writes an empty value under the key rather than removing it.
    EXPECT_EQ(program, (QHash<QString, QString>{{"wndQuestionnaire|aLabel/1", ""}}));
}
