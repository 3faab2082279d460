#pragma once

// The fixture of a run window on a document in a folder of its own, for the run
// tests that show the run in its window (the documents are RunDocument.h's).

#include <memory>

#include "RunDocument.h"
#include "document/DocumentFolderFixture.h"
#include "document/qDoc.h"
#include "runtime/RuntimeHooks.h"
#include "runtime/wndQuestionnaire.h"

namespace runtest {

// A test run's window on a document in a folder of its own. The test makes doc
// and, with OpenWindow, the window on it; afterwards the window and the
// document go and the run's hooks are reset.
class RunWindowFixture : public documenttest::DocumentFolderTest, public RunDocumentHelpers {
protected:
    void TearDown() override {
        window.reset();
        doc.reset();
        RuntimeHooks::Reset();
        DocumentFolderTest::TearDown();
    }

    // A test run's window on doc.
    void OpenWindow() {
        window = std::make_unique<wndQuestionnaire>(true);
        window->AttachDoc(doc.get());
    }

    std::unique_ptr<wndQuestionnaire> window;
};

} // namespace runtest
